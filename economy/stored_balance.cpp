/*
 * Credits the balance key in one read, capped addition and save; a key not yet stored counts as 0.
 */
#include "economy/stored_balance.h"

#include "economy/money.h"
#include "economy/wallet_keys.h"
#include "platform/services/preferences.h"

namespace velmaro {

void credit_stored_balance(Preferences& prefs, std::int32_t amount) {
  prefs.set_int(wallet_keys::kBalance, credited(prefs.get_int(wallet_keys::kBalance, 0), amount));
  prefs.save();
}

}  // namespace velmaro
