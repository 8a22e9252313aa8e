/*
 * Runs the game in the economy tests' own scenes and checks what rewards and pickups pay, what is
 * kept between scenes and runs, and how the ad commands of a script report mistakes. Scripts are
 * written to the game's data directory and run from there. A dump command prints JSON to standard
 * output, which is captured and parsed, while messages about the script are read from standard
 * error.
 */
#include <iostream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/scenes.h"
#include "platform/engine/ui.h"
#include "tests/game/game_fixture.h"

namespace velmaro::testing {
namespace {

GameOptions street_options(const std::string& name) {
  GameOptions options = test_options(name, "Street");
  options.scene_dir = std::filesystem::path(VELMARO_SOURCE_DIR) / "tests/economy/scenes";
  return options;
}

// Returns what the script printed. With a single dump command in the script, the text can be
// parsed as JSON as it is.
std::string run_capturing_stdout(HeadlessGame& game, const std::string& script,
                                 int* status = nullptr) {
  const auto file = write_script(game.options().data_dir, script);
  std::ostringstream out;
  // The old buffer has to be put back before this function returns, because std::cout would
  // otherwise go on writing to a local stream that no longer exists.
  auto* previous = std::cout.rdbuf(out.rdbuf());
  const int result = game.run_script(file);
  std::cout.rdbuf(previous);
  if (status) *status = result;
  return out.str();
}

// Gives the first object of that name, or null if there is none. The pointer leads into the dump
// and is valid only as long as the dump is.
const nlohmann::json* find_named(const nlohmann::json& dump, const std::string& name) {
  for (const auto& object : dump["objects"])
    if (object["name"] == name) return &object;
  return nullptr;
}

TEST(EconomyGame, ARewardAndAPickupPayAndStayPaidAcrossScenesAndRuns) {
  const GameOptions options = street_options("economy-game");
  {
    // The inner block ends the first game before the second one opens the same data directory.
    HeadlessGame game(options);
    ASSERT_TRUE(game.start());
    // Starts at a value other than success, so the check proves that the run did set it.
    int status = -1;
    // The reward pays 1000, and moving the body to the origin collects the bundle in slot 0 for
    // another 1000, which makes 2000.
    const auto dump = nlohmann::json::parse(run_capturing_stdout(
        game,
        "seconds 3\npress RewardButton\nad close\nseconds 1\nmove Body 0 0 0\nseconds 0.5\ndump\n",
        &status));
    ASSERT_EQ(status, 0);
    EXPECT_EQ(dump["wallet"], nlohmann::json::parse(R"({"live": true, "balance": 2000,
        "ind1": 0, "ind2": 0, "ind3": 0, "collected": [0]})"));
    EXPECT_EQ(dump["ads"]["on_screen"], nullptr);
    EXPECT_EQ(dump["ads"]["shows"][0]["kind"], "rewarded_video");
    EXPECT_EQ(dump["ads"]["shows"][0]["outcome"], "closed");
    EXPECT_EQ(dump["audio"]["plays"].size(), 2u);
    EXPECT_EQ(find_named(dump, "Bundle"), nullptr);
    // The bundle that was not touched stays, so a pickup removes only itself.
    EXPECT_NE(find_named(dump, "Bundle 29"), nullptr);
    EXPECT_EQ((*find_named(dump, "Balance"))["text"], "2,000");
    EXPECT_EQ((*find_named(dump, "Panel 16:9"))["active"], true);

    ASSERT_TRUE(game.world().scenes().load_now("Shop"));
    // A loaded scene needs a frame before its balance text is checked.
    game.run_frames(1);
    EXPECT_EQ(game.dump()["wallet"]["balance"], 2000);
    EXPECT_EQ(game.world().find_object("Balance")->get<UiText>().text, "2,000");

    ASSERT_TRUE(game.world().scenes().load_now("Empty"));
    game.run_frames(1);
    // In this scene the wallet is no longer live, but the dump still gives the balance and the
    // collected slot.
    EXPECT_EQ(game.dump()["wallet"], nlohmann::json::parse(R"({"live": false, "balance": 2000,
        "ind1": 0, "ind2": 0, "ind3": 0, "collected": [0]})"));
  }
  // The copied options keep the data directory, which is how the second run finds the progress of
  // the first.
  GameOptions again = options;
  again.first_scene = "Street";
  HeadlessGame game(again);
  ASSERT_TRUE(game.start());
  // Ten frames at 60 a second are 0.167 s, longer than the tenth of a second after which a
  // collected bundle vanishes.
  game.run_frames(10);
  EXPECT_EQ(game.world().find_object("Bundle"), nullptr);
  EXPECT_NE(game.world().find_object("Bundle 29"), nullptr);
  EXPECT_EQ(game.dump()["wallet"]["balance"], 2000);
}

TEST(EconomyGame, ScriptedFillsAndEndingsDecideTheReward) {
  struct Case {
    const char* script;
    int balance;
    bool refusal_shown;
  };
  // In order: no source has an ad and the panel refuses; the rewarded ad fails to load and the
  // video finishes by itself after 1.5 s; the video is skipped and pays nothing; the rewarded ad
  // finishes by itself after 0.5 s.
  const Case cases[] = {
      {"ad-fill velmaro-rewarded-main never\nad-fill velmaro-interstitial-main never\n"
       "video-fill rewardedVideo never\nseconds 3\npress RewardButton\nframes 1\n",
       0, true},
      {"ad-fill velmaro-rewarded-main fails\nad-fill velmaro-interstitial-main never 0\n"
       "video-ending rewardedVideo finish 1.5\nseconds 3\npress RewardButton\nseconds 3\n",
       1000, false},
      {"ad-fill velmaro-rewarded-main never\nad-fill velmaro-interstitial-main never\n"
       "video-ending rewardedVideo wait\nseconds 3\npress RewardButton\nad skip\nseconds 1\n",
       0, false},
      {"ad-ending velmaro-rewarded-main finish 0.5\nseconds 3\npress RewardButton\nseconds 1\n",
       1000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // The balances are per case and not running totals: the third expects 0 after the second
    // earned 1000. Each game therefore has to start from empty data.
    HeadlessGame game(street_options("economy-script"));
    ASSERT_TRUE(game.start());
    int status = -1;
    const auto dump = nlohmann::json::parse(
        run_capturing_stdout(game, std::string(c.script) + "dump\n", &status));
    ASSERT_EQ(status, 0);
    EXPECT_EQ(dump["wallet"]["balance"], c.balance);
    EXPECT_EQ((*find_named(dump, "RewardPanel"))["active"], c.refusal_shown);
    EXPECT_EQ(dump["ads"]["on_screen"], nullptr);
  }
}

TEST(EconomyGame, AdCommandErrorsNameFileAndLine) {
  struct Case {
    const char* script;
    const char* message;
  };
  // The messages begin at the line number, since the path of the script file is known only at run
  // time and is put in front when comparing.
  const Case cases[] = {
      {"ad-fill velmaro-banner-main sometimes\n",
       ":1: the fill must be fills|fails|never, not \"sometimes\""},
      {"ad-fill velmaro-banner-main fills soon\n", ":1: the delay must be a number, not \"soon\""},
      {"ad-ending velmaro-banner-main explode\n",
       ":1: the ending must be wait|close|skip|finish|fail, not \"explode\""},
      {"video-ending rewardedVideo finish -1\n",
       ":1: the seconds after showing cannot be negative"},
      {"video-fill nowhere fills\n",
       ":1: video ads: no placement named 'nowhere' in the ads config"},
      {"ad vanish\n", ":1: the ad can close, skip, finish or fail, not \"vanish\""},
      {"ad\n", ":1: usage: ad close|skip|finish|fail"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    HeadlessGame game(street_options("economy-script-errors"));
    ASSERT_TRUE(game.start());
    // The game has started before the capture begins, so only output from running the script is
    // compared.
    const auto file = write_script(game.options().data_dir, c.script);
    ::testing::internal::CaptureStderr();
    const int status = game.run_script(file);
    // The whole output must match, so a second message would fail the test as well.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), file.string() + c.message + "\n");
    // A faulty command gives status 2, whereas a mere note, as in the next test, leaves it at 0.
    EXPECT_EQ(status, 2);
  }
}

TEST(EconomyGame, EndingAnAdWhenNoneIsOnScreenIsANote) {
  HeadlessGame game(street_options("economy-no-ad"));
  ASSERT_TRUE(game.start());
  const auto file = write_script(game.options().data_dir, "ad finish\n");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(game.run_script(file), 0);
  EXPECT_THAT(::testing::internal::GetCapturedStderr(),
              ::testing::HasSubstr("note: no ad is on screen to finish"));
}

}  // namespace
}  // namespace velmaro::testing
