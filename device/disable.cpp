/*
 * Raises the device's quality level at start, when both the processor count and the memory pass.
 */
#include "device/disable.h"

#include "platform/services/device.h"
#include "platform/services/services.h"

namespace velmaro {
namespace {

constexpr int kMinProcessors = 4;
constexpr int kMemoryAboveMb = 2000;
constexpr int kRaisedQualityLevel = 5;

}  // namespace

void Disable::on_start() {
  Device& device = services().device();
  if (device.processor_count() < kMinProcessors) return;
  // Exactly 2000 MB stops here; 2001 MB goes on.
  if (device.system_memory_mb() <= kMemoryAboveMb) return;
  device.set_quality_level(kRaisedQualityLevel);
}

}  // namespace velmaro
