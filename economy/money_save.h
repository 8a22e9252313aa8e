// The wallet: the balance, the owned-vehicle flags and the collected-pickup flags while a
// scene runs. It reads them from the preference store when first enabled and writes them
// back, shows the balance and saves the store on every frame. Pickups and shops change its
// fields in place; the ad broker grants or refuses rewards through `MoneySave::save`.
#pragma once

#include <cstdint>
#include <vector>

#include "economy/wallet_keys.h"
#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"
#include "platform/engine/ui.h"

namespace velmaro {

class MoneySave : public Component {
 public:
  // The wallet created last; never cleared, so it may name one that ended with its scene.
  static inline Ref<MoneySave> save;

  std::int32_t pox = 0;   // the balance, "Int"
  std::int32_t ind1 = 0;  // buyMoto bought, "ind1"
  std::int32_t ind2 = 0;  // buyRetro1 bought, "ind2"
  std::int32_t ind3 = 0;  // buyRetro2 bought, "ind3"
  std::vector<std::int32_t> sum = std::vector<std::int32_t>(wallet_keys::kSlots, 0);
  Ref<UiText> Text;         // shows the balance
  Ref<Object> rewardpanel;  // shown for a second when no rewarded ad can be shown

  void ShowRewardedAd();  // asks the broker for a rewarded ad
  void Reward();          // 1000 more, 0.6 s from now; saved as due at once
  void RewardUnsucces();  // the refusal panel for a second

  void on_create() override;
  void on_start() override;
  void on_frame() override;
  void on_destroy() override;
  nlohmann::json dump_state() const override;
  static void describe(TypeBuilder<MoneySave>& type);

 private:
  void RewardInvoke();
  void pay_rewards_due();
  Routine pan();
};

}  // namespace velmaro
