// The traffic tier: how many traffic vehicles and people may be alive at once, from the
// device's memory. Placed beside the traffic manager, it puts its step first in the manager's
// start routine when the object is created, so the limits are in place before the spawner
// first compares its counts; they replace what the editor gave the manager.
#pragma once

#include "platform/engine/component.h"

namespace velmaro {

struct TrafficLimits {
  int vehicles;
  int people;
};

TrafficLimits traffic_limits(int memory_mb);

class TrafficTier : public Component {
 public:
  void on_create() override;
};

}  // namespace velmaro
