// The broker's rewards, paid into the wallet named by `MoneySave::save`. When that wallet
// has ended with its scene, a reward goes straight into the stored balance, so it is not
// lost between scenes (a wallet that ends with rewards still due stores them the same way);
// a refusal has no panel to show and does nothing.
#pragma once

#include "platform/services/rewards.h"

namespace velmaro {

class WalletRewards final : public RewardReceiver {
 public:
  void reward(World& world) override;
  void refuse(World& world) override;
};

}  // namespace velmaro
