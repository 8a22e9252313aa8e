// The physics world: bodies made of box, sphere and capsule colliders, advanced one fixed step
// at a time by its owner, and the trigger and collision events of the last step. This is the
// public header of platform/physics; it knows nothing of the engine's objects, which reach it
// through user ids (physics_types.h).
//
// Index of this file:
//   PhysicsWorld   bodies, step(dt), events, wheels under dynamic bodies
//
// How a step reads:
//   - step(dt) advances exactly one step of dt seconds. Calls made between two steps (add,
//     remove, set_pose, set_active, set_linear_velocity) are seen by the next step: a teleport
//     into a volume is an enter at the next step, a teleport out of it a leave at the next
//     step, and a teleport in and back out before it is nothing.
//   - Events compare the exact shapes, not their bounding boxes. While a pair of colliders of
//     which one is a trigger overlaps, every step reports stay; enter and leave mark its first
//     and last step. Collisions report only their beginning.
//   - Every event is reported from both sides, and the events of a step are sorted by self,
//     then other, then phase: the same calls give the same events in the same order.
//   - Removing or deactivating a body ends its contacts: the next step reports a leave, from
//     both sides, for each trigger pair it was in, with the user ids it had. Enters and leaves
//     thus always balance, and the owner decides whether to deliver a leave to an object that
//     is gone. A body made active again enters afresh, even between two steps.
//   - Only pairs whose layers interact (PhysicsConfig::layers) meet at all, for triggers,
//     collisions and the physical response alike. Static bodies never meet each other; solid
//     colliders collide when at least one of the two is on a dynamic body.
//   - Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/physics_config.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/vehicle_types.h"

namespace velmaro::physics {

class PhysicsWorld {
 public:
  explicit PhysicsWorld(const PhysicsConfig& config);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Every call below that names a body throws PhysicsError when the world holds no such body.
  BodyId add_body(const BodyDesc& desc);  // throws PhysicsError on a bad description
  void remove_body(BodyId body);
  bool contains(BodyId body) const;
  std::size_t body_count() const;

  void set_pose(BodyId body, const Pose& pose);  // kinematic: the move's speed pushes others
  Pose pose(BodyId body) const;                  // dynamic: as the last step left it
  void set_active(BodyId body, bool active);
  bool is_active(BodyId body) const;

  // Dynamic: the body's own; kinematic: its last step's move per second; static: zero.
  glm::vec3 linear_velocity(BodyId body) const;
  void set_linear_velocity(BodyId body, const glm::vec3& velocity);  // dynamic bodies only

  // Wheels hung under a dynamic body (vehicle_types.h), replacing any it had; they go with
  // the body. Throws PhysicsError for a body that is not dynamic or a description without
  // wheels or with sizes that are not positive and finite.
  void attach_vehicle(BodyId body, const VehicleDesc& desc);
  bool has_vehicle(BodyId body) const;
  // Kept until changed; applied at every step. Throws PhysicsError for a body without wheels.
  void drive_vehicle(BodyId body, const VehicleControls& controls);
  VehicleState vehicle_state(BodyId body) const;
  // Characters (bodies with a CharacterDesc; these throw PhysicsError for other bodies).
  // The walk velocity is held until changed; its vertical part is ignored. A jump asked for
  // leaves the ground at the next step at `speed` upwards, and is dropped unless the character
  // stands then. Setting a character's pose puts it there standing still.
  void set_character_walk(BodyId body, const glm::vec3& velocity);
  // An inactive character is a kinematic body like any other, moved only by its pose; made
  // active again it stands still where its pose is.
  void set_character_active(BodyId body, bool active);
  void character_jump(BodyId body, float speed);
  CharacterState character_state(BodyId body) const;

  // Whether characters are stopped by this body (BodyDesc::blocks_characters); any body.
  void set_blocks_characters(BodyId body, bool blocks);

  // The fraction (0 to 1) of the way from `from` to `to` at which a sphere of `radius` first
  // touches a solid collider on one of the layers of `layer_mask` (bit n for layer n), as the
  // last step left them; none when nothing is in the way. Triggers never count, nor the
  // colliders of the bodies `ignored`.
  std::optional<float> sphere_cast(const glm::vec3& from, const glm::vec3& to, float radius,
                                   std::uint32_t layer_mask,
                                   const std::vector<BodyId>& ignored = {}) const;

  // dt in seconds, positive and finite.
  void step(float dt);
  const std::vector<TriggerEvent>& trigger_events() const;      // of the last step
  const std::vector<CollisionEvent>& collision_events() const;  // of the last step

  const PhysicsConfig& config() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace velmaro::physics
