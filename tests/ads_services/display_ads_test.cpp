/*
 * Drives banners, interstitials and the rewarded video through a simulated ad service whose clock
 * moves only when a test calls frame. A load is decided after the unit's configured delay, one
 * second in the small test config, and its event reaches the handlers inside a later frame.
 * Showing and ending a full-screen ad change the screen at once, while the closed and rewarded
 * events wait for the next frame. Most checks read the service's snapshot, which lists requests,
 * ads, the ad on screen and past showings.
 */
#include <memory>
#include <stdexcept>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/simulated_ads/simulated_ads.h"
#include "tests/ads_services/ads_test_support.h"

namespace velmaro::simulated_ads {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

class DisplayAdsTest : public ::testing::Test {
 protected:
  // The default argument lets TEST_F build the fixture without arguments, while a derived fixture
  // can pass a config of its own.
  explicit DisplayAdsTest(AdsConfig config = testing::small_config()) : ads(config) {}

  void frame(double now_seconds) { ads.begin_frame(now_seconds); }
  json snapshot() const { return ads.snapshot(); }

  SimulatedAds ads;
  // Members are initialised in the order they are declared, so this has to stay below ads, which
  // it refers into.
  DisplayAds& display = ads.display();
  AdRequest request =
      AdRequestBuilder().add_test_device("SIMULATOR").add_test_device("device-1").build();
};

TEST_F(DisplayAdsTest, ABannerLoadIsRecordedAndRaisesLoadedOnceForEachSubscription) {
  auto banner = display.create_banner_view("banner-unit", kStandardBannerSize, AdPosition::top);
  int calls = 0;
  banner->on_loaded([&] { ++calls; });
  banner->load(request);
  // Subscribing right after the load still hears it: the event waits for a later frame.
  banner->on_loaded([&] { ++calls; });
  EXPECT_EQ(calls, 0);
  frame(0.5);
  EXPECT_EQ(calls, 0);
  // The load was made at time 0 and fills after one second, so 0.5 was too early and this frame
  // calls both handlers.
  frame(1);
  EXPECT_EQ(calls, 2);

  EXPECT_EQ(snapshot()["display"]["requests"], json::parse(R"([{
    "kind": "banner", "unit": "banner-unit", "test_devices": ["SIMULATOR", "device-1"],
    "at": 0.0, "size": {"width": 320, "height": 50}, "position": "top"}])"));
}

class RefreshingBannerTest : public DisplayAdsTest {
 protected:
  // Static because it runs to make the base class's argument, before any part of the fixture
  // exists.
  static AdsConfig refreshing() {
    AdsConfig config = testing::small_config();
    config.display.banner_refresh_seconds = 30;
    return config;
  }
  RefreshingBannerTest() : DisplayAdsTest(refreshing()) {}
};

TEST_F(RefreshingBannerTest, EveryRefreshThatFillsRaisesLoadedAgainWithoutANewRequest) {
  auto banner = display.create_banner_view("banner-unit", {320, 40}, AdPosition::top);
  int loads = 0;
  banner->on_loaded([&] { ++loads; });
  banner->load(request);
  // The first fill comes at 1. Each later pair of frames covers a refresh and its fill one second
  // after: 31 and 32, then 62 and 63. That makes three loaded events.
  for (double t : {1.0, 31.0, 32.0, 62.0, 63.0}) frame(t);
  EXPECT_EQ(loads, 3);

  // A refresh that fails keeps the banner and the refreshes going.
  ads.set_unit_fill("banner-unit", {FillMode::fails, 1});
  for (double t : {93.0, 94.0}) frame(t);
  ads.set_unit_fill("banner-unit", {FillMode::fills, 1});
  for (double t : {124.0, 125.0}) frame(t);
  EXPECT_EQ(loads, 4);

  json shown = snapshot()["display"];
  EXPECT_EQ(shown["requests"].size(), 1);
  // The refresh that failed is counted too: they began at 31, 62, 93 and 124. None of them adds to
  // the requests, which hold just the load made by the test.
  EXPECT_EQ(shown["banners"][0]["refreshes"], 4);
  EXPECT_EQ(shown["banners"][0]["loaded"], true);
}

TEST_F(DisplayAdsTest, HidingAndShowingABannerIsItsVisibility) {
  auto banner = display.create_banner_view("banner-unit", {320, 40}, AdPosition::bottom);
  banner->load(request);
  // Being on screen takes both a fill and visibility. Here the fill is still to come; after hide
  // the visibility is gone, and show brings the banner back at once, with no frame or load in
  // between.
  EXPECT_EQ(snapshot()["display"]["banners"][0]["on_screen"], false);
  frame(1);
  EXPECT_EQ(snapshot()["display"]["banners"][0]["on_screen"], true);
  banner->hide();
  EXPECT_EQ(snapshot()["display"]["banners"][0]["visible"], false);
  EXPECT_EQ(snapshot()["display"]["banners"][0]["on_screen"], false);
  banner->show();
  EXPECT_EQ(snapshot()["display"]["banners"][0]["on_screen"], true);
}

TEST_F(RefreshingBannerTest, ADestroyedBannerLeavesTheScreenForGoodAndRaisesNothingMore) {
  auto banner = display.create_banner_view("banner-unit", kStandardBannerSize, AdPosition::top);
  int loads = 0;
  banner->on_loaded([&] { ++loads; });
  banner->load(request);
  frame(1);
  ASSERT_EQ(loads, 1);
  banner->destroy();
  // None of the next three calls may have an effect: show does not bring the banner back, load
  // records no second request, and on_loaded returns 0 instead of a subscription.
  banner->show();
  banner->load(request);
  EXPECT_EQ(banner->on_loaded([&] { ++loads; }), 0u);
  // A live banner would refresh at 31 and 62 and fill a second after each, so these frames would
  // catch a refresh that outlived destroy.
  for (double t : {31.0, 32.0, 62.0, 63.0}) frame(t);
  EXPECT_EQ(loads, 1);
  json shown = snapshot()["display"];
  EXPECT_EQ(shown["requests"].size(), 1);
  EXPECT_EQ(shown["banners"][0]["on_screen"], false);
  EXPECT_EQ(shown["banners"][0]["destroyed"], true);
  EXPECT_EQ(shown["banners"][0]["refreshes"], 0);
}

TEST_F(DisplayAdsTest, AShownInterstitialIsUsedUpAndItsCloseComesAtTheNextFrame) {
  auto interstitial = display.create_interstitial("interstitial-unit");
  int closes = 0;
  interstitial->on_closed([&] { ++closes; });
  interstitial->load(request);

  interstitial->show();
  EXPECT_TRUE(snapshot()["on_screen"].is_null()) << "shown before it loaded";

  frame(1);
  ASSERT_TRUE(interstitial->is_loaded());
  interstitial->show();
  // Showing uses up the loaded ad straight away, without waiting for the close; another showing
  // needs another load.
  EXPECT_FALSE(interstitial->is_loaded());
  EXPECT_EQ(snapshot()["on_screen"]["kind"], "interstitial");
  EXPECT_EQ(snapshot()["on_screen"]["unit"], "interstitial-unit");

  // close_ad returns true because an ad was up, and it clears the screen at once, but the handler
  // hears of it in frame 2. With nothing on screen, as at the end of this test, it returns false.
  EXPECT_TRUE(ads.close_ad());
  EXPECT_TRUE(snapshot()["on_screen"].is_null());
  EXPECT_EQ(closes, 0);
  frame(2);
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(interstitial->is_loaded());
  EXPECT_FALSE(ads.close_ad());
}

TEST_F(DisplayAdsTest, ALoadFromTheClosedHandlerIsOneNewRequestForEachClose) {
  auto interstitial = display.create_interstitial("interstitial-unit");
  interstitial->on_closed([&] { interstitial->load(request); });
  interstitial->load(request);
  double now = 0;
  for (int showing = 0; showing < 3; ++showing) {
    // The first ad is loaded at 1 and closed. The frame at 1.1 runs the closed handler, whose load
    // fills one second later, at 2.1, which is the next time round this line.
    frame(now += 1);
    ASSERT_TRUE(interstitial->is_loaded()) << showing;
    interstitial->show();
    ads.close_ad();
    frame(now += 0.1);
  }
  // One request from the test and one from each of the three closes; the last of them is still
  // outstanding when the loop ends.
  EXPECT_EQ(snapshot()["display"]["requests"].size(), 4);
  EXPECT_EQ(snapshot()["shows"].size(), 3);
}

// A way to end a showing, and the exact events it must raise, in order.
struct RewardedEnding {
  const char* name;
  bool (SimulatedAds::*end)();
  const char* events;
};

class RewardedVideoEndings : public DisplayAdsTest,
                             public ::testing::WithParamInterface<RewardedEnding> {};

TEST_P(RewardedVideoEndings, OnlyAVideoWatchedToTheEndIsRewardedAndEveryEndCloses) {
  auto video = display.rewarded_video();
  // Both calls must give the same object: the rewarded video is shared, unlike interstitials,
  // which are created one by one.
  EXPECT_EQ(video, display.rewarded_video());
  std::string events;
  video->on_rewarded([&](const EarnedReward& reward) {
    // The cast makes the amount read "5"; to_string would write a floating-point value with six
    // decimals.
    events += "rewarded " + reward.type + " " + std::to_string(static_cast<int>(reward.amount));
    events += ", ";
  });
  video->on_closed([&] { events += "closed"; });
  video->load(request, "rewarded-unit");
  frame(1);
  video->show();
  EXPECT_FALSE(video->is_loaded());
  (ads.*GetParam().end)();
  EXPECT_EQ(events, "");
  // The ending has no delay of its own, so the next frame delivers everything it raised, the
  // reward before the close.
  frame(1.5);
  EXPECT_EQ(events, GetParam().events);
}

// Only finish_ad earns the reward, whose type and amount come from the small config. Even a failed
// showing raises closed, so a game can rely on that event to carry on. The lambda names each test
// after its ending.
INSTANTIATE_TEST_SUITE_P(
    Endings, RewardedVideoEndings,
    ::testing::Values(RewardedEnding{"finished", &SimulatedAds::finish_ad,
                                     "rewarded coins 5, closed"},
                      RewardedEnding{"closed", &SimulatedAds::close_ad, "closed"},
                      RewardedEnding{"skipped", &SimulatedAds::skip_ad, "closed"},
                      RewardedEnding{"failed", &SimulatedAds::fail_ad, "closed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisplayAdsTest, AThrowingHandlerIsLoggedWithItsEventAndTheNextStillRuns) {
  testing::LogCapture log;
  auto video = display.rewarded_video();
  bool second_ran = false;
  // The throwing handler is subscribed first, so the second one runs only if delivery goes on
  // after the exception.
  video->on_closed([] { throw std::runtime_error("boom"); });
  video->on_closed([&] { second_ran = true; });
  video->load(request, "rewarded-unit");
  frame(1);
  video->show();
  ads.close_ad();
  frame(2);
  EXPECT_TRUE(second_ran);
  // The capture's pattern writes the level before the message, so "error" here checks the level as
  // well.
  EXPECT_THAT(log.text(), HasSubstr("error ads: a handler of the rewarded video 'rewarded-unit' "
                                    "closed event threw: boom"));
}

TEST_F(DisplayAdsTest, AHandlerRemovedByAnEarlierOneOfTheSameEventIsNotCalled) {
  auto interstitial = display.create_interstitial("interstitial-unit");
  int later_calls = 0;
  Subscription later = 0;
  // This captures later by reference. It is still 0 here but holds the second handler's id by the
  // time the event is raised. The removal must count even though delivery of that same event has
  // already begun.
  interstitial->on_loaded([&] { interstitial->unsubscribe(later); });
  later = interstitial->on_loaded([&] { ++later_calls; });
  interstitial->load(request);
  frame(1);
  EXPECT_EQ(later_calls, 0);
}

TEST_F(DisplayAdsTest, UnitsFillFailOrNeverFillAsTheirBehaviourSays) {
  testing::LogCapture log;
  ads.set_unit_fill("failing", {FillMode::fails, 0.5});
  ads.set_unit_fill("empty", {FillMode::never, 0});
  auto failing = display.create_interstitial("failing");
  auto empty = display.create_interstitial("empty");
  int loads = 0;
  failing->on_loaded([&] { ++loads; });
  empty->on_loaded([&] { ++loads; });
  failing->load(request);
  empty->load(request);
  frame(100);
  EXPECT_FALSE(failing->is_loaded());
  EXPECT_FALSE(empty->is_loaded());
  EXPECT_EQ(loads, 0);
  EXPECT_THAT(log.text(), HasSubstr("interstitial 'failing' failed to load"));
  // Index 1 is the second interstitial created, the one that never fills. Its load stays
  // outstanding, while the failed one is over.
  EXPECT_EQ(snapshot()["display"]["interstitials"][1]["loading"], true);

  // A load still outstanding is decided again under the new behaviour; a failed one is done.
  ads.set_unit_fill("empty", {FillMode::fills, 2});
  ads.set_unit_fill("failing", {FillMode::fills, 2});
  // The new delay counts from the change at 100, so the fill is due at 102 and this frame is too
  // early.
  frame(101);
  EXPECT_FALSE(empty->is_loaded());
  frame(102);
  EXPECT_TRUE(empty->is_loaded());
  EXPECT_FALSE(failing->is_loaded());
  EXPECT_EQ(loads, 1);
}

TEST_F(DisplayAdsTest, ANewLoadReplacesTheOutstandingOne) {
  auto interstitial = display.create_interstitial("interstitial-unit");
  int loads = 0;
  interstitial->on_loaded([&] { ++loads; });
  interstitial->load(request);
  frame(0.5);
  // The second load moves the fill from 1 to 1.5. The first has to be dropped: otherwise the frame
  // at 1 would load the ad, or a second loaded event would turn up by 10.
  interstitial->load(request);
  frame(1);
  EXPECT_FALSE(interstitial->is_loaded());
  frame(1.5);
  EXPECT_TRUE(interstitial->is_loaded());
  frame(10);
  EXPECT_EQ(loads, 1);
}

TEST_F(DisplayAdsTest, ATimedEndingEndsOnlyTheShowingItWasSetFor) {
  ads.set_unit_ending("interstitial-unit", {AdOutcome::closed, 3});
  auto interstitial = display.create_interstitial("interstitial-unit");
  int closes = 0;
  interstitial->on_closed([&] { ++closes; });
  interstitial->load(request);
  frame(1);
  interstitial->show();  // would end by itself at 4
  ads.close_ad();
  interstitial->load(request);
  frame(2);
  frame(3);
  interstitial->show();  // ends by itself at 6
  // The first showing's timer comes due now, while the second showing of the same unit is on
  // screen, and must leave it alone.
  frame(4);
  EXPECT_EQ(snapshot()["on_screen"]["unit"], "interstitial-unit");
  frame(6);
  EXPECT_TRUE(snapshot()["on_screen"].is_null());
  frame(6.1);
  // One close was made by hand and one by the timer; the timed one ended at 6 and was heard in the
  // frame after.
  EXPECT_EQ(closes, 2);
  EXPECT_EQ(snapshot()["shows"][1]["outcome"], "closed");
}

TEST_F(DisplayAdsTest, ADestroyedInterstitialStaysSafeToCallAndRaisesNothing) {
  auto interstitial = display.create_interstitial("interstitial-unit");
  int events = 0;
  interstitial->on_loaded([&] { ++events; });
  interstitial->load(request);
  // Destroyed while its load is outstanding: the fill due at 1 must come to nothing when the frame
  // at 5 passes it.
  interstitial->destroy();
  frame(5);
  EXPECT_EQ(events, 0);
  EXPECT_FALSE(interstitial->is_loaded());
  interstitial->load(request);
  interstitial->show();
  frame(10);
  EXPECT_FALSE(interstitial->is_loaded());
  EXPECT_TRUE(snapshot()["on_screen"].is_null());
  // Only the load made before destroy is recorded.
  EXPECT_EQ(snapshot()["display"]["requests"].size(), 1);
  EXPECT_EQ(snapshot()["display"]["interstitials"][0]["destroyed"], true);
}

TEST_F(DisplayAdsTest, AnInterstitialReleasedByTheGameDropsItsEvents) {
  auto interstitial = display.create_interstitial("interstitial-unit");
  int events = 0;
  interstitial->on_closed([&] { ++events; });
  interstitial->load(request);
  frame(1);
  interstitial->show();
  // Gives up the test's handle while the ad is still on screen.
  interstitial.reset();
  // Still in front of the player until closed, but nobody hears the close.
  EXPECT_EQ(snapshot()["on_screen"]["kind"], "interstitial");
  ads.close_ad();
  frame(2);
  EXPECT_EQ(events, 0);
  // The service does not keep a released interstitial alive, so it is gone from the snapshot as
  // well.
  EXPECT_TRUE(snapshot()["display"]["interstitials"].empty());
}

TEST_F(DisplayAdsTest, OneFullScreenAdAtATimeAcrossBothNetworks) {
  auto interstitial = display.create_interstitial("interstitial-unit");
  auto video = display.rewarded_video();
  interstitial->load(request);
  video->load(request, "rewarded-unit");
  // Initialising at 0 starts the placements loading too, so at 1 all the ads used here are ready
  // and only the one on screen can stop a showing.
  ads.video().initialise("game-1", false);
  frame(1);
  interstitial->show();

  // A refused show does not use up the loaded ad, so the video can still be shown after the close.
  // The placement's callback hears failed in the next frame, and neither refusal is listed among
  // the showings.
  video->show();
  EXPECT_TRUE(video->is_loaded());
  std::optional<ShowResult> result;
  ads.video().show("video", [&](ShowResult r) { result = r; });
  EXPECT_TRUE(ads.video().is_ready("video"));
  frame(2);
  EXPECT_EQ(result, ShowResult::failed);
  EXPECT_EQ(snapshot()["on_screen"]["kind"], "interstitial");
  EXPECT_EQ(snapshot()["shows"].size(), 1);

  ads.close_ad();
  video->show();
  EXPECT_EQ(snapshot()["on_screen"]["kind"], "rewarded_video");
}

TEST_F(DisplayAdsTest, TheSnapshotShowsTheAdOnScreenAndEveryShowing) {
  auto video = display.rewarded_video();
  video->load(request, "rewarded-unit");
  frame(1);
  video->show();
  EXPECT_EQ(snapshot()["on_screen"], json::parse(R"({"network": "display",
    "kind": "rewarded_video", "unit": "rewarded-unit", "since": 1.0})"));
  ads.finish_ad();
  EXPECT_EQ(snapshot()["shows"], json::parse(R"([{"network": "display",
    "kind": "rewarded_video", "unit": "rewarded-unit", "at": 1.0, "outcome": "finished"}])"));
  // A shown rewarded video is used up and does not load again by itself, unlike a video placement;
  // the game has to ask.
  EXPECT_EQ(snapshot()["display"]["rewarded_video"],
            json::parse(R"({"unit": "rewarded-unit", "loaded": false, "loading": false})"));
}

}  // namespace
}  // namespace velmaro::simulated_ads
