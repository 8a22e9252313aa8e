// Colliders and rigid body as a scene describes them. The engine stores them on the object;
// the physics system, when one is attached to the world, simulates them.
#pragma once

#include <optional>
#include <vector>

#include "platform/engine/math.h"

namespace velmaro {

enum class ColliderShape { box, sphere, capsule };

struct ColliderData {
  ColliderShape shape = ColliderShape::box;
  vec3 center{0.0f};
  vec3 size{1.0f};  // box: full extents; sphere: x is the radius; capsule: x radius, y height
  bool trigger = false;
};

enum class BodyKind { kinematic, dynamic };

struct BodyData {
  BodyKind kind = BodyKind::kinematic;
  bool gravity = true;
  float mass = 1.0f;
};

struct ObjectShape {
  std::vector<ColliderData> colliders;
  std::optional<BodyData> body;  // none: static colliders
};

}  // namespace velmaro
