// What the wallet holds, for the headless dump: read from the live wallet when there is
// one, else from the preference store it writes to.
#pragma once

#include <nlohmann/json.hpp>

namespace velmaro {

class Preferences;

// {"live", "balance", "ind1", "ind2", "ind3", "collected": [slots whose flag is 1]}
nlohmann::json wallet_state(const Preferences& prefs);

}  // namespace velmaro
