// A lane that traffic drives or walks along: a closed line through `points` (world positions
// on the ground, in driving order; the last point leads back to the first). `kind` says who
// uses it: "road" for traffic vehicles, "sidewalk" for pedestrians.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"

namespace velmaro {

class TrafficLane : public Component {
 public:
  std::string kind = "road";
  std::vector<vec3> points;

  float length() const;
  // The point `distance` along the lane (wrapped round it), and the lane's direction there.
  vec3 point_at(float distance) const;
  vec3 direction_at(float distance) const;
  // How far along the lane its nearest point to `position` is, and how far away it is.
  float distance_along(vec3 position, float* off_by = nullptr) const;

  static void describe(TypeBuilder<TrafficLane>& type);

 private:
  // The segment `distance` falls on, and how far into it.
  std::size_t segment_at(float& distance) const;
};

}  // namespace velmaro
