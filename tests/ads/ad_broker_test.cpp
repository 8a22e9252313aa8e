/*
 * These tests drive the ad broker against simulated ad services and check what it requests, what
 * it puts on screen and which rewards it reports. Most begin with start(), which sets which ads
 * can fill, creates the broker and runs frames until the loads are through. A test then calls the
 * broker, ends the ad where that matters and runs frames to deliver the events. Each case gets a
 * world of its own, so requests, logs and rewards do not carry over.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ads/ad.h"
#include "ads/aspect_ratio.h"
#include "tests/ads/broker_world.h"

namespace velmaro::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(AdBroker, StartsWithABannerAnInterstitialAndTheRewardedVideoFromTheConfig) {
  BrokerWorld w;
  w.start();
  // Requests are listed in the order they were made, so the indexes below also check that order.
  const auto requests = w.ads.display().snapshot()["requests"];
  ASSERT_EQ(requests.size(), 3u);
  const nlohmann::json devices = {"SIMULATOR", w.config.test_device};
  EXPECT_EQ(requests[0]["kind"], "banner");
  EXPECT_EQ(requests[0]["unit"], w.config.display.banner_unit);
  // The nested pairs build a JSON object with width and height, not a list of lists.
  EXPECT_EQ(requests[0]["size"], nlohmann::json({{"width", 320}, {"height", 40}}));
  EXPECT_EQ(requests[0]["position"], "top");
  EXPECT_EQ(requests[1]["kind"], "interstitial");
  EXPECT_EQ(requests[1]["unit"], w.config.display.interstitial_unit);
  EXPECT_EQ(requests[2]["kind"], "rewarded_video");
  EXPECT_EQ(requests[2]["unit"], w.config.display.rewarded_video_unit);
  for (const auto& request : requests) EXPECT_EQ(request["test_devices"], devices);
}

TEST(AdBroker, UnitsSetInTheSceneWinOverTheConfig) {
  BrokerWorld w;
  // The broker is added by hand because start() runs frames before it returns, and by then the
  // requests are made. The units have to be set before the first frame.
  Ad& broker = w.world.add<Ad>(w.object("Broker"));
  broker.BannerID = "scene-banner";
  broker.InterID = "scene-interstitial";
  broker.RewardID = "scene-rewarded";
  w.frames(1);
  const auto requests = w.ads.display().snapshot()["requests"];
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0]["unit"], "scene-banner");
  EXPECT_EQ(requests[1]["unit"], "scene-interstitial");
  EXPECT_EQ(requests[2]["unit"], "scene-rewarded");
}

TEST(AdBroker, AdRewardTriesRewardedVideoThenPlacementThenInterstitialThenRefuses) {
  struct Case {
    const char* name;
    Ready ready;
    const char* shown;  // "" for nothing
    std::vector<std::string> at_once;
  };
  // These match on_screen(), which joins the ad's kind and its unit with a space.
  const std::string rewarded = "rewarded_video velmaro-rewarded-main";
  const std::string placement = "video_placement rewardedVideo";
  const std::string interstitial = "interstitial velmaro-interstitial-main";
  // The flags stand for rewarded video, interstitial, default placement and rewarded placement, in
  // that order; {} leaves all four ready. In the last row the default placement is ready, yet the
  // call refuses, which shows that AdReward does not fall back on it.
  const Case cases[] = {
      {"everything", {}, rewarded.c_str(), {"reward"}},
      {"rewarded video only", {true, false, false, false}, rewarded.c_str(), {"reward"}},
      {"placement and interstitial", {false, true, true, true}, placement.c_str(), {}},
      {"placement only", {false, false, false, true}, placement.c_str(), {}},
      {"interstitial only", {false, true, true, false}, interstitial.c_str(), {"reward"}},
      {"nothing", {false, false, true, false}, "", {"refuse"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BrokerWorld w;
    // No frame runs between the call and the checks, so the rewards seen are those reported by the
    // call itself. A placement has none yet, since its reward waits for the ad's end.
    w.start(c.ready).AdReward();
    EXPECT_EQ(w.on_screen(), c.shown);
    EXPECT_EQ(w.rewards.calls, c.at_once);
  }
}

TEST(AdBroker, OnlyAFinishedRewardedPlacementIsRewarded) {
  struct Case {
    bool (simulated_ads::SimulatedAds::*end)();
    const char* level;
    const char* message;
    std::vector<std::string> rewards;
  };
  // Skipping and closing are expected to look the same to the game: one message and no reward.
  const Case cases[] = {
      {&simulated_ads::SimulatedAds::finish_ad,
       "info",
       "The ad was successfully shown.",
       {"reward"}},
      {&simulated_ads::SimulatedAds::skip_ad,
       "info",
       "The ad was skipped before reaching the end.",
       {}},
      {&simulated_ads::SimulatedAds::close_ad,
       "info",
       "The ad was skipped before reaching the end.",
       {}},
      {&simulated_ads::SimulatedAds::fail_ad, "error", "The ad failed to be shown.", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    BrokerWorld w;
    // With just the rewarded placement ready, AdReward has to land on it.
    w.start({false, false, false, true}).AdReward();
    ASSERT_EQ(w.on_screen(), "video_placement rewardedVideo");
    // Clearing the log here leaves the ending's message as the one line to be found.
    w.log.clear();
    ASSERT_TRUE((w.ads.*c.end)());
    // The outcome reaches the broker during a frame, so one has to run before the log and rewards
    // are read.
    w.frames(1);
    EXPECT_THAT(w.game_log(c.level), ElementsAre(c.message));
    EXPECT_EQ(w.rewards.calls, c.rewards);
  }
}

TEST(AdBroker, ShowOperationsTryTheirOwnOrderAndGrantNothing) {
  struct Case {
    void (Ad::*show)();
    const char* name;
    Ready ready;
    const char* shown;
  };
  const Ready all{};
  const Ready interstitial_only{false, true, false, false};
  // Both placements are ready here, so the expected "video" shows that the interstitial-first
  // order falls back on the default placement and not on the rewarded one.
  const Ready video_only{false, false, true, true};
  const Case cases[] = {
      {&Ad::ShowInterstitialFirst, "interstitial first, all", all,
       "interstitial velmaro-interstitial-main"},
      {&Ad::ShowInterstitialFirst, "interstitial first, video", video_only,
       "video_placement video"},
      {&Ad::ShowInterstitialFirst, "interstitial first, none", {false, false, false, false}, ""},
      {&Ad::ShowVideoFirst, "video first, all", all, "video_placement video"},
      {&Ad::ShowVideoFirst, "video first, interstitial", interstitial_only,
       "interstitial velmaro-interstitial-main"},
      {&Ad::ShowVideoOnly, "video only, all", all, "video_placement video"},
      {&Ad::ShowVideoOnly, "video only, interstitial", interstitial_only, ""},
      {&Ad::ShowRewardedPlacement, "rewarded placement, all", all, "video_placement rewardedVideo"},
      {&Ad::ShowRewardedPlacement, "rewarded placement, interstitial", interstitial_only, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BrokerWorld w;
    Ad& broker = w.start(c.ready);
    (broker.*c.show)();
    EXPECT_EQ(w.on_screen(), c.shown);
    // The result is not checked, because some cases have nothing on screen to finish. Where the
    // rewarded placement was shown, finishing it would earn a reward through AdReward, but here it
    // must not.
    w.ads.finish_ad();
    w.frames(1);
    EXPECT_THAT(w.rewards.calls, IsEmpty());
  }
}

TEST(AdBroker, AClosedInterstitialIsLoadedAgainAndShowsAgain) {
  BrokerWorld w;
  Ad& broker = w.start({false, true, false, false});
  for (int showing = 1; showing <= 3; ++showing) {
    SCOPED_TRACE(showing);
    broker.ShowInterstitialFirst();
    ASSERT_EQ(w.on_screen(), "interstitial velmaro-interstitial-main");
    w.ads.close_ad();
    w.frames(1);
    // The load made at the start counts as one, so the first close brings the total to 2 and the
    // third to 4.
    EXPECT_EQ(w.requests("interstitial").size(), 1u + showing);
    // The new interstitial needs time to fill, or the next round would have nothing to show.
    w.settle();
  }
}

TEST(AdBroker, EachRewardedVideoCloseLoadsExactlyOneMore) {
  BrokerWorld w;
  Ad& broker = w.start({true, false, false, false});
  for (int showing = 1; showing <= 3; ++showing) {
    SCOPED_TRACE(showing);
    broker.AdReward();
    ASSERT_EQ(w.on_screen(), "rewarded_video velmaro-rewarded-main");
    w.ads.close_ad();
    // Waiting the full settling time before counting also lets a surplus request show up, so the
    // count proves one load per close and not just at least one.
    w.settle();
    EXPECT_EQ(w.requests("rewarded_video").size(), 1u + showing);
  }
  // A reward for each showing, even though each was closed at once.
  EXPECT_THAT(w.rewards.calls, ElementsAre("reward", "reward", "reward"));
}

TEST(AdBroker, RewardCodeGrantsWithoutAnAd) {
  BrokerWorld w;
  // Every ad is ready at this point, so the empty screen shows that the code's reward bypasses
  // them.
  w.start().RewardCode();
  EXPECT_EQ(w.on_screen(), "");
  EXPECT_THAT(w.rewards.calls, ElementsAre("reward"));
}

TEST(AdBroker, LoadBannerMakesANewSubscribedBannerAndHideShowReachIt) {
  BrokerWorld w;
  Ad& broker = w.start();
  broker.LoadBanner();
  // The log is cleared after the call but before its load fills, so the single loaded event
  // expected below belongs to the new banner. Two lines would mean that its handler was subscribed
  // twice.
  w.log.clear();
  w.settle();
  EXPECT_EQ(w.requests("banner").size(), 2u);
  EXPECT_THAT(w.game_log("info"), ElementsAre("HandleAdLoaded event received"));
  // A new snapshot is taken on each call, so the lambda sees the effect of the hide or show just
  // made. Banner 0 is the one from start() and banner 1 the one from LoadBanner.
  const auto visible = [&](int banner) {
    return w.ads.display().snapshot()["banners"][banner]["visible"].get<bool>();
  };
  broker.BannerHide();
  EXPECT_TRUE(visible(0));  // the earlier view is no longer the broker's
  EXPECT_FALSE(visible(1));
  broker.BannerShow();
  EXPECT_TRUE(visible(1));
}

TEST(AdBroker, BeforeItStartsACallEndsItsHandlerAndShowsNothing) {
  BrokerWorld w;
  // The holder is inactive and no frame runs, so the broker exists but has not started.
  Object& holder = w.object("Broker", false);
  Ad& broker = w.world.add<Ad>(holder);
  // The call goes through run_hook, as a button press would, so its failure ends the handler and
  // leaves one error in the log without reaching the test.
  w.world.run_hook(broker, "button", [&] { broker.AdReward(); });
  EXPECT_EQ(w.on_screen(), "");
  EXPECT_THAT(w.rewards.calls, IsEmpty());
  EXPECT_EQ(w.game_log("error").size(), 1u);
}

}  // namespace
}  // namespace velmaro::testing
