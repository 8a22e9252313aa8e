/*
 * Sends an ad's outcome to the live wallet, or a reward to the store when there is none.
 */
#include "economy/wallet_rewards.h"

#include "economy/money_save.h"
#include "economy/stored_balance.h"
#include "platform/engine/world.h"

namespace velmaro {

void WalletRewards::reward(World& world) {
  if (MoneySave* wallet = MoneySave::save.get_or_null()) {
    wallet->Reward();
    return;
  }
  // Reached only without a live wallet: one that is running would overwrite this credit with its
  // own pox on its next frame.
  credit_stored_balance(world.services().prefs(), wallet_keys::kReward);
}

void WalletRewards::refuse(World&) {
  if (MoneySave* wallet = MoneySave::save.get_or_null()) wallet->RewardUnsucces();
}

}  // namespace velmaro
