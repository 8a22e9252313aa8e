/*
 * Checks how the wallet moves values between its fields, the preferences and the balance text, and
 * how its delayed rewards and refusals run. A test fills the store if it needs to, adds the
 * wallet, and runs one frame so that it starts and reads the store; changes to the fields reach
 * the store and the text on later frames. Delays are measured in game time, so tests step frames
 * and do not wait on a real clock.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "economy/money_save.h"
#include "economy/wallet_keys.h"
#include "tests/economy/economy_world.h"

namespace velmaro::testing {
namespace {

using ::testing::Each;
using ::testing::Pair;

TEST(Wallet, AFreshStoreGetsAll34KeysAsZeroOnTheFirstFrameAndShowsZero) {
  EconomyWorld w;
  w.add_wallet();
  w.frames(1);
  const auto ints = w.prefs.all_ints();
  // The 34 keys are the balance, three vehicle flags and 30 collected slots: 1 + 3 + 30.
  EXPECT_EQ(ints.size(), 34u);
  for (const char* key : {"Int", "ind1", "ind2", "ind3", "aaa", "aaa1", "aaa15", "aaa29"})
    EXPECT_EQ(ints.count(key), 1u) << key;
  EXPECT_THAT(ints, Each(Pair(::testing::_, 0)));
  EXPECT_EQ(w.balance->text, "0");
  // The new keys must have been saved as well as set by the end of that frame.
  EXPECT_FALSE(w.prefs.has_unsaved_changes());
}

TEST(Wallet, ReadsEveryValueOnStartAndHidesTheRefusalPanel) {
  EconomyWorld w;
  w.prefs.set_int("Int", 4200);
  w.prefs.set_int("ind2", 1);
  w.prefs.set_int("aaa", 1);
  w.prefs.set_int("aaa29", 1);
  MoneySave& wallet = w.add_wallet();
  w.frames(1);
  EXPECT_EQ(wallet.pox, 4200);
  EXPECT_EQ(wallet.ind1, 0);
  EXPECT_EQ(wallet.ind2, 1);
  EXPECT_EQ(wallet.sum[0], 1);
  EXPECT_EQ(wallet.sum[1], 0);
  EXPECT_EQ(wallet.sum[29], 1);
  EXPECT_FALSE(w.reward_panel->active());
  EXPECT_EQ(w.balance->text, "4,200");
}

TEST(Wallet, SlotZeroIsStoredUnderTheBareKey) {
  EconomyWorld w;
  MoneySave& wallet = w.add_wallet();
  w.frames(1);
  wallet.sum[0] = 1;
  wallet.sum[10] = 1;
  w.frames(1);
  EXPECT_EQ(w.prefs.get_int("aaa"), 1);
  EXPECT_EQ(w.prefs.get_int("aaa10"), 1);
  // Guards against slots sharing a key: slot 10 is written to "aaa10", and "aaa1" stays 0.
  EXPECT_EQ(w.prefs.get_int("aaa1"), 0);
  EXPECT_FALSE(w.prefs.has_key("aaa0"));
  EXPECT_EQ(wallet_keys::collected(0), "aaa");
  EXPECT_EQ(wallet_keys::collected(29), "aaa29");
}

TEST(Wallet, ASevenDigitBalanceIsGroupedByThreesInTheDevicesCulture) {
  struct Case {
    const char* culture;
    const char* shown;
  };
  // The fr-FR row expects U+202F, the narrow no-break space, as separator. The hi-IN row expects
  // groups of three, not the 12,34,567 usual in that culture.
  const Case cases[] = {{"en-US", "1,234,567"},
                        {"de-DE", "1.234.567"},
                        {"fr-FR", "1\u202F234\u202F567"},
                        {"hi-IN", "1,234,567"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.culture);
    EconomyWorld w(c.culture);
    w.prefs.set_int("Int", 1234567);
    w.add_wallet();
    w.frames(1);
    EXPECT_EQ(w.balance->text, c.shown);
  }
}

TEST(Wallet, ARewardLands0_6SecondsLaterWithOneSound) {
  EconomyWorld w;
  MoneySave& wallet = w.add_wallet();
  w.frames(1);
  wallet.Reward();
  EXPECT_EQ(wallet.pox, 0);
  w.frames(35);  // 0.583 s
  EXPECT_EQ(wallet.pox, 0);
  EXPECT_EQ(w.sound->plays(), 0);
  w.frames(2);  // 0.617 s
  EXPECT_EQ(wallet.pox, 1000);
  EXPECT_EQ(w.sound->plays(), 1);
  // The text and the stored balance are refreshed from pox in the wallet's own frame, so they are
  // given one more after the grant.
  w.frames(1);
  EXPECT_EQ(w.balance->text, "1,000");
  EXPECT_EQ(w.prefs.get_int("Int"), 1000);
}

TEST(Wallet, TwoRewardsWithin0_6SecondsGrant2000) {
  EconomyWorld w;
  MoneySave& wallet = w.add_wallet();
  w.frames(1);
  wallet.Reward();
  w.seconds(0.3);
  wallet.Reward();
  // Each reward keeps its own 0.6 s delay. They were asked for at 0 s and 0.3 s and so land at 0.6
  // s and 0.9 s: 1000 at 0.7 s, 2000 at 1.0 s.
  w.seconds(0.4);
  EXPECT_EQ(wallet.pox, 1000);
  w.seconds(0.3);
  EXPECT_EQ(wallet.pox, 2000);
  EXPECT_EQ(w.sound->plays(), 2);
}

TEST(Wallet, TwoRefusalsHalfASecondApartHideThePanelASecondAfterTheFirst) {
  EconomyWorld w;
  MoneySave& wallet = w.add_wallet();
  w.frames(1);
  wallet.RewardUnsucces();
  EXPECT_TRUE(w.reward_panel->active());
  w.seconds(0.5);
  wallet.RewardUnsucces();
  w.seconds(0.45);
  EXPECT_TRUE(w.reward_panel->active());
  w.seconds(0.1);
  EXPECT_FALSE(w.reward_panel->active());
  // Reaches 1.55 s, past the moment at which the second refusal's own second would end, to show
  // that the panel stays hidden.
  w.seconds(0.5);
  EXPECT_FALSE(w.reward_panel->active());
}

TEST(Wallet, DelaysWaitWhileTheGameIsPaused) {
  EconomyWorld w;
  MoneySave& wallet = w.add_wallet();
  w.frames(1);
  wallet.Reward();
  wallet.RewardUnsucces();
  // At scale 0 the frames go on but game time stands still, so two seconds of them bring neither
  // delay nearer its end.
  w.world.time().set_scale(0);
  w.seconds(2);
  EXPECT_EQ(wallet.pox, 0);
  EXPECT_TRUE(w.reward_panel->active());
  w.world.time().set_scale(1);
  // Long enough for both the 0.6 s reward and the 1 s panel once time runs again.
  w.seconds(1.1);
  EXPECT_EQ(wallet.pox, 1000);
  EXPECT_FALSE(w.reward_panel->active());
}

TEST(Wallet, AMissingTextEndsTheFrameBeforeTheBalanceIsStored) {
  EconomyWorld w;
  MoneySave& wallet = w.add_wallet();
  wallet.Text = nullptr;
  w.frames(1);
  wallet.pox = 500;
  wallet.sum[3] = 1;
  w.frames(1);
  // The slots are written before the step that needs the text and the balance after it, so the
  // slot is stored while the 500 is not.
  EXPECT_EQ(w.prefs.get_int("aaa3"), 1);
  EXPECT_EQ(w.prefs.get_int("Int"), 0);
  // One error for each of the two frames, since the handler fails anew every time it runs.
  EXPECT_EQ(w.log.messages("error").size(), 2u);
}

}  // namespace
}  // namespace velmaro::testing
