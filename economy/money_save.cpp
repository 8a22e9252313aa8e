#include "economy/money_save.h"

#include <nlohmann/json.hpp>

#include "ads/ad.h"
#include "economy/money.h"
#include "economy/stored_balance.h"
#include "platform/services/number_format.h"
#include "platform/services/preferences.h"
#include "platform/services/services.h"

namespace velmaro {

void MoneySave::on_create() {
  save = this;
}

void MoneySave::on_start() {
  const Preferences& prefs = services().prefs();
  ind1 = prefs.get_int(wallet_keys::kMoto, 0);
  ind2 = prefs.get_int(wallet_keys::kRetro1, 0);
  ind3 = prefs.get_int(wallet_keys::kRetro2, 0);
  pox = prefs.get_int(wallet_keys::kBalance, 0);
  for (int slot = 0; slot < wallet_keys::kSlots; ++slot)
    sum.at(slot) = prefs.get_int(wallet_keys::collected(slot), 0);
  pay_rewards_due();
  rewardpanel->set_active(false);
}

// Rewards earned and not yet paid (their credit was still to come when the game ended, or
// when the wallet that earned them ended): the balance and the count change in one save.
void MoneySave::pay_rewards_due() {
  Preferences& prefs = services().prefs();
  const std::int32_t due = prefs.get_int(wallet_keys::kRewardsDue, 0);
  if (due <= 0) return;
  for (std::int32_t i = 0; i < due; ++i) pox = credited(pox, wallet_keys::kReward);
  prefs.set_int(wallet_keys::kBalance, pox);
  prefs.set_int(wallet_keys::kRewardsDue, 0);
  prefs.save();
}

// Every value is written every frame, changed or not: the store itself skips unchanged ones.
void MoneySave::on_frame() {
  Preferences& prefs = services().prefs();
  prefs.set_int(wallet_keys::kMoto, ind1);
  prefs.set_int(wallet_keys::kRetro1, ind2);
  prefs.set_int(wallet_keys::kRetro2, ind3);
  for (int slot = 0; slot < wallet_keys::kSlots; ++slot)
    prefs.set_int(wallet_keys::collected(slot), sum.at(slot));
  Text->text = services().number_format().format_integer(pox, "#,##0");
  // pox wins over the store: a balance written there by other code while this wallet runs is
  // replaced on the next frame.
  prefs.set_int(wallet_keys::kBalance, pox);
  prefs.save();
}

void MoneySave::ShowRewardedAd() {
  Ad::ad->AdReward();
}

// Rewards still due go into the stored balance at once: the next scene's wallet reads it when
// it starts.
void MoneySave::on_destroy() {
  Preferences& prefs = services().prefs();
  const std::int32_t due = prefs.get_int(wallet_keys::kRewardsDue, 0);
  if (due <= 0) return;
  std::int32_t balance = prefs.get_int(wallet_keys::kBalance, 0);
  for (std::int32_t i = 0; i < due; ++i) balance = credited(balance, wallet_keys::kReward);
  prefs.set_int(wallet_keys::kBalance, balance);
  prefs.set_int(wallet_keys::kRewardsDue, 0);
  prefs.save();
}

// The reward is the player's from the moment it is earned: it is saved as due at once, so a
// game ended before its credit still pays it at the next start.
void MoneySave::Reward() {
  Preferences& prefs = services().prefs();
  prefs.set_int(wallet_keys::kRewardsDue, prefs.get_int(wallet_keys::kRewardsDue, 0) + 1);
  prefs.save();
  call_later("RewardInvoke", 0.6f);
}

// Pays one reward due, if one still is; the balance and the count are saved together, so a
// reward is paid exactly once whenever the game ends.
void MoneySave::RewardInvoke() {
  Preferences& prefs = services().prefs();
  const std::int32_t due = prefs.get_int(wallet_keys::kRewardsDue, 0);
  if (due <= 0) return;
  pox = credited(pox, wallet_keys::kReward);
  prefs.set_int(wallet_keys::kBalance, pox);
  prefs.set_int(wallet_keys::kRewardsDue, due - 1);
  prefs.save();
  object().get<AudioSource>().play();
}

void MoneySave::RewardUnsucces() {
  rewardpanel->set_active(true);
  start_routine(pan());
}

Routine MoneySave::pan() {
  co_await wait_seconds(1.0f);
  rewardpanel->set_active(false);
}

nlohmann::json MoneySave::dump_state() const {
  return {{"pox", pox}, {"ind1", ind1}, {"ind2", ind2}, {"ind3", ind3}, {"sum", sum}};
}

void MoneySave::describe(TypeBuilder<MoneySave>& type) {
  type.field("pox", &MoneySave::pox)
      .field("ind1", &MoneySave::ind1)
      .field("ind2", &MoneySave::ind2)
      .field("ind3", &MoneySave::ind3)
      .field("Text", &MoneySave::Text)
      .field("rewardpanel", &MoneySave::rewardpanel)
      .operation("ShowRewardedAd", &MoneySave::ShowRewardedAd)
      .operation("Reward", &MoneySave::Reward)
      .operation("RewardUnsucces", &MoneySave::RewardUnsucces)
      .operation("RewardInvoke", &MoneySave::RewardInvoke);
}

}  // namespace velmaro
