/*
 * Checks how much the wallet is paid after an ad and where the money goes when no wallet is alive.
 * RewardWorld leaves one kind of ad able to load, or none, and the tests then press the button or
 * call Ad directly and end the ad through the simulated ads. The result is read from the live
 * wallet's pox or, once the wallet is destroyed, from the stored integer "Int". A grant is worth
 * 1000 throughout.
 */
#include <gtest/gtest.h>

#include "ads/ad.h"
#include "economy/money_save.h"
#include "tests/economy/economy_world.h"

namespace velmaro::testing {
namespace {

enum class Available { rewarded_video, rewarded_placement, interstitial, nothing };

// A wallet and a broker with only one kind of ad to offer, loaded.
struct RewardWorld : EconomyWorld {
  // Each kind other than the chosen one is switched off, so nothing switches off all three. This
  // comes before add_broker() so that no load can start with the default fill. The three seconds
  // leave time for loading.
  explicit RewardWorld(Available available) {
    if (available != Available::rewarded_video) never_fills(config.display.rewarded_video_unit);
    if (available != Available::interstitial) never_fills(config.display.interstitial_unit);
    if (available != Available::rewarded_placement) never_ready("rewardedVideo");
    add_wallet();
    add_broker();
    seconds(3);
  }
  void press_reward_button() {
    world.run_hook(wallet(), "button", [&] { wallet().ShowRewardedAd(); });
  }
};

TEST(RewardFlow, ThePlayerIsPaidWhatTheAdThatShowedEarns) {
  struct Case {
    const char* name;
    Available available;
    // A member pointer lets one loop body end the ad in four different ways.
    bool (simulated_ads::SimulatedAds::*end)();  // how the player ends the ad, at once
    int paid;
  };
  const Case cases[] = {
      {"rewarded video closed at once", Available::rewarded_video,
       &simulated_ads::SimulatedAds::close_ad, 1000},
      {"interstitial closed at once", Available::interstitial,
       &simulated_ads::SimulatedAds::close_ad, 1000},
      {"placement watched", Available::rewarded_placement, &simulated_ads::SimulatedAds::finish_ad,
       1000},
      {"placement skipped", Available::rewarded_placement, &simulated_ads::SimulatedAds::skip_ad,
       0},
      {"placement failed", Available::rewarded_placement, &simulated_ads::SimulatedAds::fail_ad, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RewardWorld w(c.available);
    w.press_reward_button();
    // A failed ASSERT leaves the whole test, so the remaining cases don't run either.
    ASSERT_NE(w.on_screen(), "");
    EXPECT_TRUE((w.ads.*c.end)());
    w.seconds(1);
    EXPECT_EQ(w.wallet().pox, c.paid);
    // One sound is expected per 1000 paid: 1000 / 1000 gives one play, and 0 / 1000 gives none.
    EXPECT_EQ(w.sound->plays(), c.paid / 1000);
    EXPECT_FALSE(w.reward_panel->active());
  }
}

TEST(RewardFlow, WithNothingToShowTheRefusalPanelShowsForASecond) {
  RewardWorld w(Available::nothing);
  w.press_reward_button();
  EXPECT_EQ(w.on_screen(), "");
  EXPECT_TRUE(w.reward_panel->active());
  w.seconds(1.05);
  EXPECT_FALSE(w.reward_panel->active());
  EXPECT_EQ(w.wallet().pox, 0);
}

TEST(RewardFlow, AGrantWithNoLiveWalletGoesIntoTheStoredBalance) {
  RewardWorld w(Available::rewarded_video);
  w.wallet().pox = 2500;
  // The frame runs while the wallet still lives. The 3500 expected below is this 2500 plus one
  // grant of 1000.
  w.frames(1);
  w.world.destroy(*w.wallet_object);
  w.frames(1);
  ASSERT_FALSE(MoneySave::save.alive());

  Ad::ad->AdReward();
  // The money is already stored while the ad is still on screen, and closing the ad must not add a
  // second 1000.
  EXPECT_EQ(w.on_screen(), "rewarded_video velmaro-rewarded-main");
  EXPECT_EQ(w.prefs.get_int("Int"), 3500);
  EXPECT_FALSE(w.prefs.has_unsaved_changes());
  w.ads.close_ad();
  w.seconds(1);
  EXPECT_EQ(w.prefs.get_int("Int"), 3500);
}

TEST(RewardFlow, ARewardStillDueWhenTheWalletEndsGoesIntoTheStoredBalanceOnce) {
  RewardWorld w(Available::rewarded_video);
  w.wallet().pox = 2500;
  w.frames(1);
  w.press_reward_button();
  w.ads.close_ad();
  w.world.run_hook(*Ad::ad, "button", [&] { Ad::ad->RewardCode(); });  // a second grant due
  w.frames(3);
  w.world.destroy(*w.wallet_object);
  // No frame runs between the destruction and this check, so destroying the wallet must itself
  // store what is due: 2500 + 1000 + 1000 = 4500.
  EXPECT_EQ(w.prefs.get_int("Int"), 4500);
  EXPECT_FALSE(w.prefs.has_unsaved_changes());
  w.seconds(1);
  EXPECT_EQ(w.prefs.get_int("Int"), 4500);

  // A new wallet takes up the stored balance, so the late grants reach the player after all.
  MoneySave& next = w.add_wallet();
  w.frames(1);
  EXPECT_EQ(next.pox, 4500);
}

TEST(RewardFlow, ARefusalWithNoLiveWalletDoesNothing) {
  RewardWorld w(Available::nothing);
  w.world.destroy(*w.wallet_object);
  w.frames(1);
  // The stored integers are copied and the log emptied here, so that only effects of the refusal
  // itself can fail the checks below.
  const auto before = w.prefs.all_ints();
  w.log.clear();
  w.world.run_hook(*Ad::ad, "button", [&] { Ad::ad->AdReward(); });
  w.seconds(1.5);
  EXPECT_EQ(w.prefs.all_ints(), before);
  EXPECT_FALSE(w.reward_panel->active());
  EXPECT_TRUE(w.log.messages("error").empty());
}

}  // namespace
}  // namespace velmaro::testing
