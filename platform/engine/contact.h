// What trigger and collision hooks are given. The other object stays readable for the whole
// hook even if an earlier handler destroyed it.
#pragma once

#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace velmaro {

struct TriggerContact {
  Object& other;  // the object that carries the other collider (a child reports as itself)
  const std::string& tag() const { return other.tag(); }
  int layer() const { return other.layer(); }
};

struct Collision {
  Object& other;
  int layer = 0;                 // the other object's layer
  std::vector<vec3> contacts;    // world positions, the first point first
  vec3 relative_velocity{0.0f};  // the other body's velocity minus this one's
  vec3 velocity_before{0.0f};    // this body's own velocity just before the impact
};

}  // namespace velmaro
