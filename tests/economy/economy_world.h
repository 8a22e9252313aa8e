// A world with the ad and economy components and a wallet object: the wallet, its sound, the
// text that shows the balance and the refusal panel.
#pragma once

#include <string>

#include "ads/ads_types.h"
#include "economy/economy_types.h"
#include "economy/money_save.h"
#include "economy/wallet_rewards.h"
#include "platform/engine/ui.h"
#include "tests/ads/ad_test_world.h"

namespace velmaro::testing {

// The registry is built once, on the first call, and then shared by the worlds made after it. The
// static outlives them, so a world can hold the reference for as long as it runs.
inline const TypeRegistry& economy_test_types() {
  static const TypeRegistry registry = [] {
    TypeRegistry r;
    register_engine_types(r);
    register_ads_types(r);
    register_economy_types(r);
    return r;
  }();
  return registry;
}

struct EconomyWorld : AdTestWorld {
  explicit EconomyWorld(std::string culture = "en_US")
      : AdTestWorld(economy_test_types(), std::move(culture)) {
    // This is set in the body because the base is constructed before the wallet_rewards member
    // exists.
    services.rewards_service = &wallet_rewards;
  }

  // Nothing here removes an earlier wallet. A second call only points the helper pointers at the
  // new objects, so wallet() then answers with the newest one.
  MoneySave& add_wallet() {
    wallet_object = &object("Wallet");
    sound = &world.add<AudioSource>(*wallet_object);
    sound->clip = "coins";
    balance = &world.add<UiText>(object("Balance"));
    reward_panel = &object("RewardPanel");
    MoneySave& wallet = world.add<MoneySave>(*wallet_object);
    wallet.Text = balance;
    wallet.rewardpanel = reward_panel;
    return wallet;
  }
  // Call add_wallet() first, since wallet_object is null until then.
  MoneySave& wallet() const { return wallet_object->get<MoneySave>(); }

  void never_fills(const std::string& unit) {
    ads.set_unit_fill(unit, {simulated_ads::FillMode::never});
  }
  void never_ready(const std::string& placement) {
    ads.set_placement_fill(placement, {simulated_ads::FillMode::never});
  }

  // These pointers don't follow destruction. Once a test destroys the wallet object, wallet() must
  // not be used before the next add_wallet().
  Object* wallet_object = nullptr;
  AudioSource* sound = nullptr;
  UiText* balance = nullptr;
  Object* reward_panel = nullptr;
  WalletRewards wallet_rewards;
};

}  // namespace velmaro::testing
