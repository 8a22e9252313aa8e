// The four bands of system memory the device profile is chosen from. Each upper bound is
// inclusive: 1200 MB is still the smallest band, 1201 MB the next.
#pragma once

namespace velmaro {

enum class MemoryBand {
  up_to_1200,  // MB
  up_to_2500,
  up_to_3500,
  above_3500,
};

MemoryBand memory_band(int memory_mb);

}  // namespace velmaro
