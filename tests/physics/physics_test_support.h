// Small builders for the physics tests: bodies of one collider, and event lookups.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/physics/physics_world.h"

namespace velmaro::physics::testing {

// The root comes from a macro that the build has to define; the tests do not compile without it.
inline std::string shipped_config_path() {
  return std::string(VELMARO_SOURCE_DIR) + "/config/physics.json";
}

// A world without gravity, so kinematic and velocity-driven bodies move only as told.
inline PhysicsConfig weightless(PhysicsConfig config = {}) {
  config.gravity = glm::vec3(0.0f);
  return config;
}

inline ColliderDesc collider(ColliderShape shape, UserId user_id, bool trigger = false,
                             Layer layer = 0) {
  ColliderDesc desc;
  desc.shape = shape;
  desc.user_id = user_id;
  desc.trigger = trigger;
  desc.layer = layer;
  return desc;
}

// Mass defaults to 0, so a caller that builds a dynamic body passes its own, as moving_sphere does
// with 1.
inline BodyDesc body(BodyKind kind, glm::vec3 position, std::vector<ColliderDesc> colliders,
                     float mass = 0.0f) {
  BodyDesc desc;
  desc.kind = kind;
  desc.pose.position = position;
  desc.colliders = std::move(colliders);
  desc.mass = mass;
  return desc;
}

// The size is the full edge length, not half of it: {2, 2, 2} at the origin reaches from -1 to 1
// on each axis.
inline BodyDesc trigger_box(glm::vec3 position, glm::vec3 size, UserId user_id, Layer layer = 0) {
  return body(BodyKind::fixed, position, {collider(BoxShape{size}, user_id, true, layer)});
}

inline BodyDesc moving_sphere(BodyKind kind, glm::vec3 position, float radius, UserId user_id,
                              Layer layer = 0) {
  return body(kind, position, {collider(SphereShape{radius}, user_id, false, layer)},
              kind == BodyKind::dynamic ? 1.0f : 0.0f);
}

// Direction matters: an event counts only when self and other match in this order. A meeting is
// reported once from each side, so a test that wants both sides calls this twice with the ids
// swapped.
inline int count(const std::vector<TriggerEvent>& events, TriggerPhase phase, UserId self,
                 UserId other) {
  return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const TriggerEvent& e) {
    return e.phase == phase && e.self == self && e.other == other;
  }));
}

// Gives the first match, or null when there is none. The pointer leads into the caller's vector,
// so it must not be used once that vector has changed or gone.
inline const CollisionEvent* find_collision(const std::vector<CollisionEvent>& events, UserId self,
                                            UserId other) {
  auto found = std::find_if(events.begin(), events.end(), [&](const CollisionEvent& e) {
    return e.self == self && e.other == other;
  });
  return found == events.end() ? nullptr : &*found;
}

}  // namespace velmaro::physics::testing
