#include "economy/wallet_rewards.h"

#include "economy/money.h"
#include "economy/money_save.h"
#include "platform/engine/world.h"
#include "platform/services/preferences.h"

namespace velmaro {

void WalletRewards::reward(World& world) {
  if (MoneySave* wallet = MoneySave::save.get_or_null()) {
    wallet->Reward();
    return;
  }
  Preferences& prefs = world.services().prefs();
  prefs.set_int(wallet_keys::kBalance,
                credited(prefs.get_int(wallet_keys::kBalance, 0), wallet_keys::kReward));
  prefs.save();
}

void WalletRewards::refuse(World&) {
  if (MoneySave* wallet = MoneySave::save.get_or_null()) wallet->RewardUnsucces();
}

}  // namespace velmaro
