/*
 * Builds a JSON snapshot of the wallet. The source is chosen once, live component or store, and
 * every value is read from it, so a snapshot does not mix the two.
 */
#include "economy/wallet_state.h"

#include "economy/money_save.h"
#include "platform/services/preferences.h"

namespace velmaro {

nlohmann::json wallet_state(const Preferences& prefs) {
  const MoneySave* wallet = MoneySave::save.get_or_null();
  const auto value = [&](const char* key, std::int32_t MoneySave::*field) {
    return wallet ? wallet->*field : prefs.get_int(key, 0);
  };
  nlohmann::json collected = nlohmann::json::array();
  for (int slot = 0; slot < wallet_keys::kSlots; ++slot) {
    const std::int32_t flag =
        wallet ? wallet->sum.at(slot) : prefs.get_int(wallet_keys::collected(slot), 0);
    // The array lists slot numbers, not flags: with slots 0 and 7 marked it is [0, 7]. Any flag
    // other than 1 counts as not collected.
    if (flag == 1) collected.push_back(slot);
  }
  return {{"live", wallet != nullptr},
          {"balance", value(wallet_keys::kBalance, &MoneySave::pox)},
          {"ind1", value(wallet_keys::kMoto, &MoneySave::ind1)},
          {"ind2", value(wallet_keys::kRetro1, &MoneySave::ind2)},
          {"ind3", value(wallet_keys::kRetro2, &MoneySave::ind3)},
          {"collected", collected}};
}

}  // namespace velmaro
