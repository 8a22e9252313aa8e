/*
 * Runs script commands against a whole headless game and checks their effect on input, time,
 * objects, device figures and stored preferences. A test usually starts a game with a data
 * directory of its own, writes a script into it and passes the file to run_script, which returns 0
 * on success and 2 on an error. The results are then read from the game, from captured output or
 * from probe components attached to objects of the test scene. The names and order of that scene's
 * objects are part of what the tests expect.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>

#include "platform/engine/log.h"
#include "platform/store/store.h"
#include "tests/game/game_fixture.h"
#include "tests/support/stored_value.h"

namespace velmaro::testing {
namespace {

std::string capture_stdout(const std::function<void()>& body) {
  std::ostringstream out;
  // Swapping the stream's buffer catches what is written through std::cout, but not what goes to
  // the standard output by other means such as printf.
  auto* previous = std::cout.rdbuf(out.rdbuf());
  body();
  std::cout.rdbuf(previous);
  return out.str();
}

// Each step is one script command followed by one frame, and what the input reports then.
TEST(Script, HeldKeysStayDownUntilReleasedAndTappedKeysForOneFrame) {
  struct Step {
    const char* command;
    bool pressed;
    bool held;
  };
  // The steps share one game, so each starts from the state the last one left. The first "key w"
  // comes while w is held, so it is no new press; the second comes after the release, so it is
  // one, and the key is up again a frame later.
  const Step steps[] = {
      {"hold w", true, true},      {"frames 1", false, true}, {"key w", false, true},
      {"release w", false, false}, {"key w", true, true},     {"frames 1", false, false},
  };
  HeadlessGame game(test_options("script-held-keys", "Start"));
  ASSERT_TRUE(game.start());
  for (const Step& step : steps) {
    SCOPED_TRACE(step.command);
    ASSERT_EQ(game.run_script(write_script(game.options().data_dir, step.command)), 0);
    // "frames 1" has already run its frame; the other commands only queue a change, which needs a
    // frame to show.
    if (std::string(step.command) != "frames 1") game.run_frame();
    EXPECT_EQ(game.input().key_pressed("w"), step.pressed);
    EXPECT_EQ(game.input().key_held("w"), step.held);
  }
}

TEST(Script, EachErrorNamesFileAndLineAndGivesStatusTwo) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"frames 1\njump 3\n", ":2: unknown command \"jump\""},
      {"frames\n", ":1: usage: frames N"},
      {"frames 2 3\n", ":1: usage: frames N"},
      {"frames 1\n\n# comment\nframes x\n",
       ":4: the frame count must be a whole number, not \"x\""},
      {"move Nobody 1 2 3\n", ":1: no object is named \"Nobody\""},
      {"move Label 1 two 3\n", ":1: Y must be a number, not \"two\""},
      {"move Label 1e39 0 0\n", ":1: X must be a number, not \"1e39\""},
      {"move Speck 1e10 0 0\n",
       ":1: the position cannot be simulated: it is beyond a float's range under the parent "
       "\"Shrunk\""},
      {"seconds 1e9\n", ":1: the seconds must be at most 35791394 at 60 frames per second"},
      {"press Label\n", ":1: \"Label\" is not a button"},
      {"call Label Camera Shout\n", ":1: \"Label\" has no component \"Camera\""},
      {"call Label UiText Shout\n", ":1: UiText has no operation \"Shout\""},
      {"screen 0 100\n", ":1: the screen size must be positive"},
      {"device memory=lots\n", ":1: memory must be a whole number, not \"lots\""},
      {"device ram=1\n", ":1: expected memory=MB or cpus=N, not \"ram=1\""},
      {"gui \"Load 2nd level\n", ":1: a quoted word is not closed"},
      {"hold\n", ":1: usage: hold KEY"},
      {"look 1\n", ":1: usage: look DX DY"},
      {"look 1 up\n", ":1: DY must be a number, not \"up\""},
      {"look nan 0\n", ":1: DX must be a number, not \"nan\""},
      {"background now\n", ":1: usage: background"},
      {"screenshot shot.png\n", ":1: screenshot needs the window: nothing is drawn headless"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    // Each case gets a new game, so a script that stopped halfway cannot affect the next one.
    HeadlessGame game(test_options("script-errors", "Start"));
    ASSERT_TRUE(game.start());
    const auto file = write_script(game.options().data_dir, c.script);
    ::testing::internal::CaptureStderr();
    const int status = game.run_script(file);
    const std::string error = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2);
    // The whole error output is compared, so any additional line on it fails the case too.
    EXPECT_EQ(error, file.string() + c.message + "\n");
  }
}

TEST(Script, NothingRunsWhenALaterLineIsWrong) {
  HeadlessGame game(test_options("script-checked-first", "Start"));
  ASSERT_TRUE(game.start());
  const auto file = write_script(game.options().data_dir, "frames 10\nfly\n");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(game.run_script(file), 2);
  ::testing::internal::GetCapturedStderr();
  // The first line is valid and would have run 10 frames. A count of 0 shows that the unknown
  // command on the second line was found before anything ran.
  EXPECT_EQ(game.world().time().frame_count(), 0);
}

TEST(Script, SameScriptSameOutput) {
  const std::string script = "frames 5\nmove Body 0 0 0\nseconds 0.5\ndump\n";
  std::string first, second;
  for (std::string* out : {&first, &second}) {
    // The same name gives the same directory, which is emptied when the options are made, so the
    // second run does not see data from the first.
    HeadlessGame game(test_options("script-repeat", "Start"));
    ASSERT_TRUE(game.start());
    const auto file = write_script(game.options().data_dir, script);
    *out = capture_stdout([&] { EXPECT_EQ(game.run_script(file), 0); });
  }
  EXPECT_EQ(first, second);
  const auto dump = nlohmann::json::parse(first);
  // 5 frames and then half a second at 60 frames per second, 30 more, make 35.
  EXPECT_EQ(dump["frame"], 35);
  EXPECT_EQ(dump["scenes"], nlohmann::json::array({"Start"}));
  EXPECT_EQ(dump["prefs"], nlohmann::json::parse(R"({"ints": {}, "strings": {}})"));
  // Entries are taken by index, so this also fixes the order of the objects in the dump.
  const auto& label = dump["objects"][1];
  EXPECT_EQ(label["name"], "Label");
  EXPECT_EQ(label["text"], "start");
  EXPECT_EQ(label["scene"], "Start");
  EXPECT_EQ(dump["objects"][3]["position"], nlohmann::json::array({0.0, 0.0, 0.0}));
}

TEST(Script, StoredStringsThatAreNotUtf8DumpSafely) {
  // The options are made once and used for both the store and the game. Making them again would
  // delete the directory and the strings saved in it.
  GameOptions options = test_options("script-not-utf8", "Start");
  {
    auto prefs = SqlitePreferences::open(options.data_dir);
    prefs->set_string("LevelName",
                      "\xFF\xFE"
                      "A");
    // C3 begins a two-byte character whose second byte is absent.
    prefs->set_string("\xC3", "key cut in the middle of a character");
    prefs->save();
  }
  HeadlessGame game(options);
  ASSERT_TRUE(game.start());
  const auto file = write_script(game.options().data_dir, "frames 1\ndump\n");
  const std::string out = capture_stdout([&] { EXPECT_EQ(game.run_script(file), 0); });
  // The JSON library throws by default when it writes text that is not valid UTF-8, so the strings
  // must be repaired before the dump. Keys need this as much as values.
  const auto strings = nlohmann::json::parse(out)["prefs"]["strings"];
  EXPECT_EQ(strings["LevelName"], "\uFFFD\uFFFDA");
  EXPECT_EQ(strings["\uFFFD"], "key cut in the middle of a character");
}

TEST(Script, TheDeviceCommandChangesOnlyTheDeviceProfile) {
  HeadlessGame game(test_options("script-device", "Start"));
  ASSERT_TRUE(game.start());
  // The address is kept to show after the script that the ad service was not replaced along with
  // the device figures.
  auto* display_ads = game.services().display_ads_service;
  const auto file = write_script(game.options().data_dir, "device memory=2000 cpus=3\nframes 1\n");
  ASSERT_EQ(game.run_script(file), 0);
  EXPECT_EQ(game.device().system_memory_mb(), 2000);
  EXPECT_EQ(game.device().processor_count(), 3);
  EXPECT_EQ(game.services().display_ads_service, display_ads);
  EXPECT_EQ(&game.ads().display(), display_ads);
}

// The script's teleport is seen by the physics step like any move in play.
class Counter : public Component {
 public:
  int enters = 0, stays = 0, leaves = 0;
  float step_inside_stay = 0;
  // The comparison adds 1 or 0, so only contacts tagged "Target" count as enters; the stays and
  // leaves are counted whatever the tag.
  void on_trigger_enter(const TriggerContact& c) override { enters += c.tag() == "Target"; }
  void on_trigger_stay(const TriggerContact&) override {
    ++stays;
    // Read inside the hook, this should be the physics step of 0.02 s and not the 1/60 s of a
    // frame.
    step_inside_stay = time().step();
  }
  void on_trigger_leave(const TriggerContact&) override { ++leaves; }
};

TEST(Script, AMoveByScriptEntersAndLeavesAVolume) {
  HeadlessGame game(test_options("script-trigger", "Start"));
  ASSERT_TRUE(game.start());
  auto& types = const_cast<TypeRegistry&>(game.world().types());
  // The component exists only in this test, so its type is registered here before one is attached
  // to an object the scene already has.
  types.add<Counter>("Counter");
  Counter& counter = game.world().add<Counter>(*game.world().find_object("Volume"));
  // The last 3 frames take 0.05 s, two and a half physics steps, which leaves time for the second
  // move to be noticed as a leave.
  const auto file = write_script(
      game.options().data_dir, "frames 3\nmove Body 0 0 0\nframes 6\nmove Body 10 0 0\nframes 3\n");
  ASSERT_EQ(game.run_script(file), 0);
  EXPECT_EQ(counter.enters, 1);
  EXPECT_EQ(counter.leaves, 1);
  EXPECT_EQ(counter.stays, 4);  // 6 frames of 1/60 s hold 5 steps of 0.02 s: an enter, 4 stays
  EXPECT_FLOAT_EQ(counter.step_inside_stay, 0.02f);
}

// The view's turn and the application's goings to the background and back, frame by frame.
class LifecycleProbe : public Component {
 public:
  std::vector<glm::vec2> turns;
  std::vector<std::pair<int, bool>> pauses;  // the frame of each pause hook, and its flag
  // One entry is added per frame, so the length of the list also shows how many frames reached the
  // component.
  void on_frame() override { turns.push_back(services().input().look_axis()); }
  void on_application_pause(bool paused) override {
    pauses.emplace_back(time().frame_count(), paused);
  }
};

TEST(Script, ATurnHoldsUntilSetAgainAndTheBackgroundComesAtTheStartOfTheNextFrame) {
  HeadlessGame game(test_options("script-look-background", "Start"));
  ASSERT_TRUE(game.start());
  auto& types = const_cast<TypeRegistry&>(game.world().types());
  types.add<LifecycleProbe>("LifecycleProbe");
  LifecycleProbe& probe = game.world().add<LifecycleProbe>(*game.world().find_object("Label"));
  // This frame runs before any look command and gives the first entry of the expected turns, (0,
  // 0).
  game.run_frame();
  // The test does not save this value itself, so finding it in the store at the end shows that the
  // game did.
  game.preferences().set_int("Int", 7);
  // Frame 1 has already run, so the script's first two are 2 and 3. The second "background" comes
  // before any further frame and still gives a note, so the request counts at once although its
  // hook waits for frame 4. Frame 5 brings the return, and the last "foreground" finds nothing to
  // return from.
  const auto file = write_script(game.options().data_dir,
                                 "look 2 -0.5\nframes 2\nbackground\nbackground\nframes 1\n"
                                 "look 0 0\nforeground\nframes 1\nforeground\n");
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(game.run_script(file), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "note: the game is in the background already\n"
            "note: the game is not in the background\n");
  // The turn of (2, -0.5) is set once and seen in frames 2, 3 and 4. Frame 4 is the one in the
  // background, so on_frame still runs there.
  const std::vector<glm::vec2> turns{{0, 0}, {2, -0.5f}, {2, -0.5f}, {2, -0.5f}, {0, 0}};
  EXPECT_EQ(probe.turns, turns);
  EXPECT_EQ(probe.pauses, (std::vector<std::pair<int, bool>>{{4, true}, {5, false}}));
  // Saved when the game went away, not only at the end.
  EXPECT_EQ(test_support::stored_int(game.options().data_dir, "Int"), 7);
}

}  // namespace
}  // namespace velmaro::testing
