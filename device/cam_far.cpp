/*
 * Chooses one of four editor-set distances by memory band and writes it to the Camera on the same
 * object; 2000 MB, for example, falls in up_to_2500 and gives ram2.
 */
#include "device/cam_far.h"

#include "device/memory_band.h"
#include "platform/engine/camera.h"
#include "platform/services/device.h"
#include "platform/services/services.h"

namespace velmaro {

void CamFar::on_create() {
  std::int32_t distance = ram1;
  switch (memory_band(services().device().system_memory_mb())) {
    case MemoryBand::above_3500:
      distance = ram4;
      break;
    case MemoryBand::up_to_3500:
      distance = ram3;
      break;
    case MemoryBand::up_to_2500:
      distance = ram2;
      break;
    case MemoryBand::up_to_1200:
      distance = ram1;
      break;
  }
  get<Camera>().far_clip = static_cast<float>(distance);
}

}  // namespace velmaro
