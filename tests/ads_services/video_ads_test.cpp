/*
 * Drives the video placements of the simulated ad service, with the clock moved by hand through
 * frame. Initialising with the configured game id starts every placement loading, and a placement
 * starts again by itself once its showing has ended. The result of a show, whether it ran or was
 * refused, goes to the callback in a later frame and never inside the call to show.
 */
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/simulated_ads/simulated_ads.h"
#include "tests/ads_services/ads_test_support.h"

namespace velmaro::simulated_ads {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

class VideoAdsTest : public ::testing::Test {
 protected:
  void frame(double now_seconds) { ads.begin_frame(now_seconds); }
  json snapshot() const { return ads.snapshot(); }

  SimulatedAds ads{testing::small_config()};
  VideoAds& video = ads.video();
};

TEST_F(VideoAdsTest, NoPlacementIsReadyUntilTheServiceIsInitialised) {
  // Time that passes before initialise does not count towards a fill: the one-second delay starts
  // at 10, so the placements are ready at 11 and not at 10.5.
  frame(10);
  EXPECT_FALSE(video.is_ready());
  EXPECT_FALSE(video.is_ready("rewardedVideo"));
  video.show();
  EXPECT_TRUE(snapshot()["on_screen"].is_null());

  video.initialise("game-1", false);
  EXPECT_TRUE(video.is_initialised());
  frame(10.5);
  EXPECT_FALSE(video.is_ready());
  frame(11);
  EXPECT_TRUE(video.is_ready());
  EXPECT_TRUE(video.is_ready("rewardedVideo"));
  // Asking about a placement that is not in the config is no error; it is just not ready.
  EXPECT_FALSE(video.is_ready("elsewhere"));
  EXPECT_EQ(snapshot()["video"], json::parse(R"({"initialised": true, "game_id": "game-1",
    "test_mode": false, "default_placement": "video", "placements": {
    "rewardedVideo": {"ready": true, "loading": false},
    "video": {"ready": true, "loading": false}}})"));
}

TEST_F(VideoAdsTest, AnotherGameIdLeavesEveryPlacementUnready) {
  testing::LogCapture log;
  video.initialise("someone-else", false);
  frame(100);
  EXPECT_FALSE(video.is_ready());
  EXPECT_THAT(log.text(), HasSubstr("error video ads: game id 'someone-else' is not the "
                                    "configured 'game-1'"));
  video.initialise("game-1", false);  // once per run
  // The second call had the right id but changes nothing, because the first call, wrong as it was,
  // used up the one initialisation.
  frame(200);
  EXPECT_FALSE(video.is_ready());
}

// A way to end a showing, and the result its callback must receive.
struct PlacementEnding {
  const char* name;
  bool (SimulatedAds::*end)();
  ShowResult result;
};

class VideoPlacementEndings : public VideoAdsTest,
                              public ::testing::WithParamInterface<PlacementEnding> {};

TEST_P(VideoPlacementEndings, TheCallbackHearsHowTheShowingEndedAtTheNextFrame) {
  video.initialise("game-1", false);
  frame(1);
  std::vector<ShowResult> results;
  video.show("rewardedVideo", [&](ShowResult result) { results.push_back(result); });
  EXPECT_EQ(snapshot()["on_screen"]["kind"], "video_placement");
  EXPECT_EQ(snapshot()["on_screen"]["unit"], "rewardedVideo");
  // Only the placement on screen is used up; the other keeps its loaded ad.
  EXPECT_FALSE(video.is_ready("rewardedVideo"));
  EXPECT_TRUE(video.is_ready("video"));

  (ads.*GetParam().end)();
  EXPECT_TRUE(results.empty());
  frame(2);
  EXPECT_EQ(results, std::vector{GetParam().result});
  // A further frame shows that the callback is called once and then let go.
  frame(5);
  EXPECT_EQ(results.size(), 1);
}

// Closing is reported as skipped, so a callback cannot tell the two apart; only a finished showing
// gives finished.
INSTANTIATE_TEST_SUITE_P(
    Endings, VideoPlacementEndings,
    ::testing::Values(PlacementEnding{"finished", &SimulatedAds::finish_ad, ShowResult::finished},
                      PlacementEnding{"skipped", &SimulatedAds::skip_ad, ShowResult::skipped},
                      PlacementEnding{"closed", &SimulatedAds::close_ad, ShowResult::skipped},
                      PlacementEnding{"failed", &SimulatedAds::fail_ad, ShowResult::failed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoAdsTest, APlacementLoadsAgainByItselfOnceItsShowingEnds) {
  video.initialise("game-1", false);
  frame(1);
  video.show();
  // Four seconds on screen are enough for a fill, but the next load waits for the showing to end.
  // It starts at 5 and is ready at 6.
  frame(5);
  EXPECT_FALSE(video.is_ready());
  ads.finish_ad();
  frame(5.5);
  EXPECT_FALSE(video.is_ready());
  frame(6);
  EXPECT_TRUE(video.is_ready());
}

TEST_F(VideoAdsTest, AShowThatCannotHappenAnswersACallbackWithFailed) {
  std::optional<ShowResult> result;
  video.show("rewardedVideo", [&](ShowResult r) { result = r; });
  EXPECT_FALSE(result);
  // The answer is due at once but still needs a frame; one at the current time will do.
  frame(0);
  EXPECT_EQ(result, ShowResult::failed);

  result.reset();
  video.initialise("game-1", false);
  frame(1);
  video.show("no-such-placement", [&](ShowResult r) { result = r; });
  frame(2);
  EXPECT_EQ(result, ShowResult::failed);
  // Neither refused show is recorded as a showing.
  EXPECT_TRUE(snapshot()["shows"].empty());
}

TEST_F(VideoAdsTest, TheScriptDecidesWhatIsReadyAndHowAShowingEnds) {
  ads.set_placement_fill("video", {FillMode::never, 0});
  ads.set_placement_ending("rewardedVideo", {AdOutcome::skipped, 4});
  video.initialise("game-1", false);
  frame(30);
  EXPECT_FALSE(video.is_ready());

  // The load begun at 0 is still outstanding, so the new behaviour applies to it from now on and
  // fills it at 30.5.
  ads.set_placement_fill("video", {FillMode::fills, 0.5});
  frame(30.5);
  EXPECT_TRUE(video.is_ready());

  std::optional<ShowResult> result;
  video.show("rewardedVideo", [&](ShowResult r) { result = r; });
  // The showing began at 30.5 and ends by itself 4 seconds later, in this frame; its callback
  // waits for the next one.
  frame(34.5);
  EXPECT_TRUE(snapshot()["on_screen"].is_null());
  frame(34.6);
  EXPECT_EQ(result, ShowResult::skipped);

  // Placements must be listed in the config before they can be scripted. Display units need not
  // be: their setters also take a unit the config does not list.
  EXPECT_THROW(ads.set_placement_fill("intro", {}), std::invalid_argument);
  EXPECT_THROW(ads.set_placement_ending("intro", {}), std::invalid_argument);
}

TEST_F(VideoAdsTest, AThrowingCallbackIsLoggedWithItsPlacement) {
  testing::LogCapture log;
  // The service is not initialised, so this show is refused, and the refusal alone is enough to
  // reach the throwing callback.
  video.show("rewardedVideo", [](ShowResult) { throw std::runtime_error("no wallet"); });
  frame(0);
  EXPECT_THAT(log.text(), HasSubstr("error ads: a handler of the placement 'rewardedVideo' show "
                                    "result event threw: no wallet"));
}

}  // namespace
}  // namespace velmaro::simulated_ads
