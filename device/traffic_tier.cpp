/*
 * Turns the memory band into vehicle and people limits and hands them to the TrafficManager on the
 * same object, through a step placed in its start routine.
 */
#include "device/traffic_tier.h"

#include "device/memory_band.h"
#include "platform/packages/traffic_manager.h"
#include "platform/services/device.h"
#include "platform/services/services.h"

namespace velmaro {

TrafficLimits traffic_limits(int memory_mb) {
  switch (memory_band(memory_mb)) {
    case MemoryBand::above_3500:
      return {8, 9};
    case MemoryBand::up_to_3500:
      return {4, 6};
    case MemoryBand::up_to_2500:
      return {1, 3};
    case MemoryBand::up_to_1200:
      break;
  }
  return {1, 1};
}

void TrafficTier::on_create() {
  const Ref<TrafficManager> manager(&get<TrafficManager>());
  // The step captures the manager, not this component, and reads the memory only when it runs.
  manager->add_start_step_first([manager] {
    const TrafficLimits limits = traffic_limits(manager->services().device().system_memory_mb());
    manager->max_vehicles = limits.vehicles;
    manager->max_people = limits.people;
  });
}

}  // namespace velmaro
