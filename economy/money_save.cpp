/*
 * Keeps the wallet in memory and mirrors it to the preferences store. on_start has to fill the
 * fields before the first on_frame, which writes them back and would otherwise put unloaded values
 * over the stored ones. Reward counts a reward in rewards_due_; the delayed RewardInvoke then pays
 * it, or on_destroy does if the object goes first.
 */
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
  rewardpanel->set_active(false);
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

// Pending rewards go into the store at once: the next scene's wallet reads it when it starts.
void MoneySave::on_destroy() {
  // No later frame will write pox back, so waiting rewards go straight to the stored balance: two
  // Reward calls with no RewardInvoke yet leave a count of 2 and credit kReward twice.
  for (; *rewards_due_ > 0; --*rewards_due_)
    credit_stored_balance(services().prefs(), wallet_keys::kReward);
}

void MoneySave::Reward() {
  ++*rewards_due_;
  call_later("RewardInvoke", 0.6f);
}

void MoneySave::RewardInvoke() {
  // RewardInvoke is also registered as an operation, so it can run with nothing pending; the check
  // keeps the count from going below zero, and the balance is credited either way.
  if (*rewards_due_ > 0) --*rewards_due_;
  pox = credited(pox, wallet_keys::kReward);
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
