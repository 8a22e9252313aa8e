// The wallet's preference keys. Every value is a 32-bit integer; a missing key reads as 0.
#pragma once

#include <string>

namespace velmaro::wallet_keys {

inline constexpr int kSlots = 30;     // collected-pickup flags, one per money bundle
inline constexpr int kReward = 1000;  // what a pickup or a rewarded ad pays

inline constexpr const char* kBalance = "Int";
inline constexpr const char* kMoto = "ind1";
inline constexpr const char* kRetro1 = "ind2";
inline constexpr const char* kRetro2 = "ind3";
// Rewarded ads watched whose 1000 are not in the balance yet: paid at the deferred credit, or
// when the next wallet starts.
inline constexpr const char* kRewardsDue = "RewardsDue";

// Slot 0 is "aaa" itself, with no index digit; slots 1 to 29 are "aaa1" to "aaa29".
inline std::string collected(int slot) {
  return slot == 0 ? std::string("aaa") : "aaa" + std::to_string(slot);
}

}  // namespace velmaro::wallet_keys
