// How one body of the world is held in Bullet.
//
// Every collider has its own collision object, the "event object", and all trigger and
// collision events are read from the contacts between event objects, one pair of colliders
// per contact manifold:
//   - static body: each collider is a static collision object, left asleep;
//   - kinematic body: each collider is a kinematic rigid body placed at the body's pose;
//   - dynamic body: each collider is a sensor (no contact response) that follows the body,
//     and the body itself is one rigid body, the "mover", whose compound shape holds the
//     solid colliders. The mover gives the physical response and reports nothing.
// Keeping the events on separate objects means a body of many colliders never shares one
// manifold among them, where Bullet's four-point reduction would drop a child's contact.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "platform/physics/layer_matrix.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/raycast_vehicle.h"

namespace velmaro::physics::detail {

struct Body;
class CharacterController;

// A character's ghost (character_controller.h) moves the character and reports nothing.
enum class ObjectRole { event_object, mover, character };

// What a Bullet collision object (its user pointer) or collision shape (its user pointer, for
// the children of a mover's compound) stands for.
struct ObjectTag {
  ObjectRole role = ObjectRole::event_object;
  Body* body = nullptr;
  std::size_t collider = 0;      // index in Body::colliders, for event objects
  std::uint32_t layer_bits = 0;  // the layers this object stands for
  std::uint32_t reach_mask = 0;  // the layers that any of those interacts with
  bool trigger = false;
};

struct ColliderSlot {
  ColliderDesc desc;
  btTransform offset;  // from the body's frame to the shape's frame (local pose, then centre)
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;
  ObjectTag tag;
  int filter_group = 0;  // Bullet's broadphase group while it stops characters
  // Renewed each time the collider joins the world, so a body that leaves and comes back
  // starts its contacts afresh (a leave, then an enter) even between two steps.
  std::uint64_t instance = 0;
};

struct Body {
  BodyId id;
  BodyKind kind = BodyKind::fixed;
  Pose pose;  // the body's pose, kept in step with the mover's for dynamic bodies
  bool active = true;
  std::vector<ColliderSlot> colliders;

  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> mover;
  ObjectTag mover_tag;
  std::unique_ptr<RaycastVehicle> vehicle;  // wheels under the mover, when it has them

  std::unique_ptr<CharacterController> character;
  bool character_active = true;  // false: a kinematic body like any other, moved by its pose
  bool blocks_characters = true;
  bool gives_way = false;  // BodyDesc::gives_way
  int mover_filter_group = 0;

  glm::vec3 kinematic_velocity{0.0f};  // displacement over the last step, per second
  glm::vec3 position_at_last_step{0.0f};
  glm::vec3 velocity_at_step_start{0.0f};

  Body();
  ~Body();
  bool has_solid_collider() const;
  btTransform collider_transform(const ColliderSlot& slot) const;
};

// Builds the Bullet objects of a body from a description already checked by
// check_body_desc. Nothing is added to a world.
std::unique_ptr<Body> make_body(BodyId id, const BodyDesc& desc, const LayerMatrix& layers);

}  // namespace velmaro::physics::detail
