// Colliders and rigid body as a scene describes them. The engine stores them on the object;
// the physics system, when one is attached to the world, simulates them.
#pragma once

#include <optional>
#include <vector>

#include "platform/engine/math.h"

namespace velmaro {

enum class ColliderShape { box, sphere, capsule, cylinder };

struct ColliderData {
  ColliderShape shape = ColliderShape::box;
  vec3 center{0.0f};
  vec3 size{1.0f};  // box: full extents; sphere: x is the radius; capsule and cylinder (upright,
                    // flat ends): x radius, y height
  bool trigger = false;
};

enum class BodyKind { kinematic, dynamic };

// The masses a dynamic body may have. Outside them single-precision physics breaks down: the
// inverse mass and inertia of a tiny mass overflow (1e-45 turns the position into NaN), and a
// huge one swamps every other body in a contact.
inline constexpr float kMinBodyMass = 1e-3f;
inline constexpr float kMaxBodyMass = 1e9f;

struct BodyData {
  BodyKind kind = BodyKind::kinematic;
  bool gravity = true;
  float mass = 1.0f;
  // Kinematic: vehicles and other dynamic bodies pass through it unpushed, and it hears the
  // collision (a pedestrian that steps aside).
  bool gives_way = false;
};

struct ObjectShape {
  std::vector<ColliderData> colliders;
  std::optional<BodyData> body;  // none: static colliders
};

}  // namespace velmaro
