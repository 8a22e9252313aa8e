/*
 * Places the standalone ad components in a test world, steps it by frames and simulated seconds,
 * and checks what reached the simulated ad services. The evidence is the list of recorded
 * requests, the ad on screen, the video service's snapshot and the log. The components act as the
 * world runs, except that the interstitial goes on screen only when the test calls ShowAd.
 */
#include <gtest/gtest.h>

#include "ads/banner.h"
#include "ads/interstitial.h"
#include "tests/ads/broker_world.h"

namespace velmaro::testing {
namespace {

TEST(StandaloneAds, ABannerAsksOnceForAStandardBannerAtTheTop) {
  AdTestWorld w(ads_test_types());
  w.world.add<ads::Banner>(w.object("Banner"));
  w.frames(1);
  w.seconds(2);
  const auto banners = w.requests("banner");
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(banners[0]["unit"], w.config.display.standalone_banner_unit);
  EXPECT_EQ(banners[0]["size"], nlohmann::json({{"width", 320}, {"height", 50}}));
  EXPECT_EQ(banners[0]["position"], "top");
  EXPECT_EQ(banners[0]["test_devices"], nlohmann::json({"SIMULATOR", w.config.test_device}));
}

TEST(StandaloneAds, AnInterstitialShowsOnlyOnceLoadedAndReloadsWhenClosed) {
  AdTestWorld w(ads_test_types());
  const std::string unit = w.config.display.standalone_interstitial_unit;
  // The fill takes one second, so the first ShowAd, one frame in, comes too early; the second, 1.5
  // seconds later, finds the ad loaded.
  w.ads.set_unit_fill(unit, {simulated_ads::FillMode::fills, 1.0});
  w.ads.set_unit_ending(unit, {});
  auto& interstitial = w.world.add<ads::Interstitial>(w.object("Interstitial"));
  w.frames(1);
  interstitial.ShowAd();
  EXPECT_EQ(w.on_screen(), "");
  w.seconds(1.5);
  interstitial.ShowAd();
  EXPECT_EQ(w.on_screen(), "interstitial " + unit);
  w.ads.close_ad();
  w.frames(1);
  const auto requests = w.requests("interstitial");
  // One request came before any showing and one after the close; the early ShowAd added none.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1]["test_devices"], nlohmann::json({"SIMULATOR", w.config.test_device}));
}

TEST(StandaloneAds, TheVideoInitialiserStartsTheServiceOnceWithTestModeOff) {
  AdTestWorld w(ads_test_types());
  w.world.add<ads::VideoAdsInitialiser>(w.object("First"));
  w.world.add<ads::VideoAdsInitialiser>(w.object("Second"));
  w.frames(1);
  const auto video = w.ads.video().snapshot();
  EXPECT_EQ(video["initialised"], true);
  EXPECT_EQ(video["game_id"], w.config.video.game_id);
  EXPECT_EQ(video["test_mode"], false);
  EXPECT_TRUE(w.log.messages("warning").empty());
}

}  // namespace
}  // namespace velmaro::testing
