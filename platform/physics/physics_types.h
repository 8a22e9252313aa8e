// The plain values that go into and come out of the physics world: poses, collider and body
// descriptions, and the trigger and collision events a step reports.
//
// Index of this file:
//   PhysicsError     every refused call and bad configuration
//   UserId, Layer    what an event names: the caller's id of the collider and its layer
//   Pose             position and rotation in world units
//   BoxShape ...     the three collider shapes, their sizes in world units
//   ColliderDesc     one collider: shape, centre, pose on its body, trigger flag, layer, id
//   BodyKind         static, kinematic or dynamic
//   CharacterDesc    a kinematic body walked by a character controller
//   BodyDesc         one body: kind, pose, colliders and, when dynamic, mass and gravity
//   CharacterState   what the last step left of a character: standing, velocity
//   BodyId           the world's handle of a body; never reused within one world
//   TriggerEvent     enter / stay / leave of a pair with at least one trigger collider
//   CollisionEvent   begun, for a pair of solid colliders of which one is on a dynamic body
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace velmaro::physics {

// The message names what is wrong and where: the config file and key, or the body and the
// collider's user id.
class PhysicsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Opaque to the world: the engine passes the id of the object that carries the collider, so an
// event names that object (a child's collider reports the child, not the body's owner).
using UserId = std::uint64_t;

// 0..31; which pairs of layers interact is the world's layer matrix (physics_config.h).
using Layer = int;
inline constexpr int kLayerCount = 32;

struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

enum class Axis { x, y, z };

struct BoxShape {
  glm::vec3 size{0.0f};  // full extents along the collider's local axes
};

struct SphereShape {
  float radius = 0.0f;
};

struct CapsuleShape {
  float radius = 0.0f;
  float height = 0.0f;  // tip to tip, caps included; below 2 * radius it is a sphere
  Axis axis = Axis::y;
};

// Upright along the collider's local y, with flat ends.
struct CylinderShape {
  float radius = 0.0f;
  float height = 0.0f;  // end to end
};

using ColliderShape = std::variant<BoxShape, SphereShape, CapsuleShape, CylinderShape>;

struct ColliderDesc {
  ColliderShape shape;
  glm::vec3 center{0.0f};  // offset of the shape in the collider's own frame (local_pose)
  Pose local_pose;         // the collider's frame relative to its body's pose
  bool trigger = false;
  Layer layer = 0;
  UserId user_id = 0;
};

enum class BodyKind {
  fixed,      // static: never moves unless its pose is set; costs nothing per step
  kinematic,  // moved only by setting its pose; pushes dynamic bodies, is not pushed
  dynamic,    // moved by gravity, velocity and contacts
};

// A kinematic body that a character controller walks: it falls, stands on the ground, steps up
// and climbs slopes up to its limits, and is stopped by every solid it meets. Its first solid
// collider, a capsule or a sphere, is the shape it moves by; the body keeps its rotation
// (turning is its owner's business) while the controller moves it.
struct CharacterDesc {
  float step_height = 0.35f;        // world units it steps up without a jump
  float max_slope_degrees = 45.0f;  // steeper ground stops it like a wall
  float max_fall_speed = 55.0f;     // world units per second
};

struct CharacterState {
  bool on_ground = false;
  glm::vec3 velocity{0.0f};  // its move over the last step, per second
};

struct BodyDesc {
  BodyKind kind = BodyKind::fixed;
  Pose pose;
  std::vector<ColliderDesc> colliders;  // at least one
  float mass = 0.0f;                    // dynamic only, kg, > 0
  bool gravity = true;                  // dynamic only
  glm::vec3 linear_velocity{0.0f};      // dynamic only, world units per second
  bool active = true;
  std::optional<CharacterDesc> character;  // kinematic only
  bool character_active = true;
  // False for a body a character carries or is made of (the rider on a horse, the character's
  // own child bodies): characters pass through it, whatever else meets it.
  bool blocks_characters = true;
  // Kinematic only: dynamic bodies are not pushed by it and pass through it, though the
  // collision is still reported (a walker that steps aside from a car rather than stop it).
  bool gives_way = false;
};

struct BodyId {
  std::uint64_t value = 0;
  friend auto operator<=>(const BodyId&, const BodyId&) = default;
};

enum class TriggerPhase { enter, stay, leave };

// Reported from both sides: once with the trigger's collider as self and once with the other
// collider as self (twice when both are triggers, once from each).
struct TriggerEvent {
  TriggerPhase phase = TriggerPhase::enter;
  UserId self = 0;
  UserId other = 0;
  Layer self_layer = 0;
  Layer other_layer = 0;
};

struct ContactPoint {
  glm::vec3 point{0.0f};    // world position on the other collider's surface
  glm::vec3 normal{0.0f};   // unit, world, from the other collider towards self
  float separation = 0.0f;  // signed distance between the surfaces; negative when they overlap
};

// Reported from both sides when two solid colliders start touching.
struct CollisionEvent {
  UserId self = 0;
  UserId other = 0;
  Layer self_layer = 0;
  Layer other_layer = 0;
  std::vector<ContactPoint> contacts;  // never empty; deepest first
  // Linear velocity of the other collider's body minus that of self's body, both as they
  // were at the start of the step that found the contact (the speed of the impact), in world
  // units per second. Static bodies count as still; spin is not included.
  glm::vec3 relative_velocity{0.0f};
  // Self's body's own linear velocity at the start of that step: its speed just before the
  // impact, which the impact itself may already have taken away by the step's end.
  glm::vec3 self_velocity{0.0f};
};

}  // namespace velmaro::physics
