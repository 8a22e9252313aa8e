// The world's edge: nothing the player moves leaves the map. Each object in `guarded` that goes
// beyond the map's rectangle (x and z outside `min`..`max`) or falls below `floor` is put back,
// at rest, where it last stood safely: inside the map, above the floor and standing (a
// character on the ground; a vehicle on all its wheels, so that one tipping over the edge of the
// ground is not put back as it tips; any other object with no more than `settled_speed` up or
// down).
// A place counts as safe only `safe_margin` or more inside the map's rectangle, so that what
// is pushed against the edge (a car with the throttle held) goes back to where it last stood
// well inside, not to where it was a frame before, and can reverse or turn away from there. It
// is put back level: turned about the vertical axis only, as it was, standing on its wheels.
// An object carried by another (the rider in the saddle, the driver in the car) is left to its
// carrier: only objects without a parent are watched.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"

namespace velmaro {

class WorldEdge : public Component {
 public:
  vec3 min{0.0f};            // the map's corner of least x and z; y plays no part
  vec3 max{0.0f};            // the opposite corner
  float floor = 0.0f;        // world y below which an object has fallen off the world
  float safe_margin = 0.0f;  // world units inside the rectangle a safe place keeps
  float settled_speed =
      0.5f;  // world units a second, up or down, for objects that are no character
  std::vector<Ref<Object>> guarded;

  // How many times an object was put back since the edge started.
  int returns() const { return returns_; }

  void on_start() override;
  void on_frame() override;
  nlohmann::json dump_state() const override;
  static void describe(TypeBuilder<WorldEdge>& type);

 private:
  struct Safe {
    vec3 position;
    quat rotation;
  };
  bool inside(vec3 position, float margin = 0.0f) const;
  bool standing(const Object& object) const;

  std::map<std::uint64_t, Safe> safe_;  // by object id
  int returns_ = 0;
};

}  // namespace velmaro
