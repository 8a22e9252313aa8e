// Money earned while no wallet can take it: it goes straight into the stored balance, which
// the next wallet reads when it starts.
#pragma once

#include <cstdint>

namespace velmaro {

class Preferences;

// Adds `amount` to the stored balance (stopping at the largest balance) and saves the store.
void credit_stored_balance(Preferences& prefs, std::int32_t amount);

}  // namespace velmaro
