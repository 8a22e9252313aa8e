// Adding money to a balance. The balance is stored and could be anything a damaged store
// holds, so an addition stops at the largest balance instead of overflowing.
#pragma once

#include <cstdint>
#include <limits>

namespace velmaro {

inline std::int32_t credited(std::int32_t balance, std::int32_t amount) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  return balance > kMax - amount ? kMax : balance + amount;
}

}  // namespace velmaro
