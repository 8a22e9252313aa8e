/*
 * Ties each device component class to the string by which scene data asks for it.
 */
#include "device/device_types.h"

#include "device/cam_far.h"
#include "device/disable.h"
#include "device/traffic_tier.h"
#include "platform/engine/type_registry.h"

namespace velmaro {

void register_device_types(TypeRegistry& registry) {
  registry.add<CamFar>("CamFar");
  registry.add<Disable>("Disable");
  registry.add<TrafficTier>("TrafficTier");
}

}  // namespace velmaro
