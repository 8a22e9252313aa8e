/*
 * Tests bounds from the top down, so the first match decides: 2500 MB gives up_to_2500.
 */
#include "device/memory_band.h"

namespace velmaro {

MemoryBand memory_band(int memory_mb) {
  if (memory_mb > 3500) return MemoryBand::above_3500;
  if (memory_mb > 2500) return MemoryBand::up_to_3500;
  if (memory_mb > 1200) return MemoryBand::up_to_2500;
  return MemoryBand::up_to_1200;
}

}  // namespace velmaro
