// The physics world driven by the engine: every object's colliders and rigid body, as the
// scene gave them, kept in step with the objects, and the world's trigger and collision
// events handed to the objects' components.
//
// - An object with a rigid body is a body; the colliders of its descendants that have no body
//   of their own belong to it, each reporting as the object that carries it. An object with
//   colliders and no body above it is static.
// - Poses set by game code or the script are seen at the next physics step; dynamic bodies'
//   poses and every body's velocity come back after each step.
// - An object deactivated inside a volume leaves it at the next step: the volume hears the
//   leave (the object still exists); the deactivated object hears nothing, since inactive
//   objects get no hooks. An object destroyed inside a volume also ends its contacts, but
//   nobody hears a leave for it: its handle is already gone.
// - Collider sizes scale with the object's scale.
// - An object with a kinematic body and an enabled CharacterBody is walked by a character
//   controller, unless something with a body carries it (an ancestor has one). Bodies under a
//   CharacterBody (its own child bodies, a rider) let characters through.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/engine/world.h"
#include "platform/engine/world_observer.h"
#include "platform/physics/physics_config.h"
#include "platform/physics/physics_world.h"

namespace velmaro::physics {

class PhysicsSystem final : public Simulation {
 public:
  PhysicsSystem(World& world, const PhysicsConfig& config);
  ~PhysicsSystem() override;

  void step(float seconds) override;
  void object_built(Object& object) override;
  void object_activation_changed(Object& object) override;
  void object_destroyed(Object& object) override;

  PhysicsWorld& physics() { return physics_; }
  // The physics system driving `world`, or null when none does.
  static PhysicsSystem* of(const World& world);

  // Wheels under the dynamic body whose root is `object`, kept when the body is rebuilt
  // (throws PhysicsError when the object is no dynamic body's root, or for a bad description).
  void set_vehicle(Object& object, const VehicleDesc& desc);
  // Kept until changed, and across rebuilds; ignored for an object without wheels.
  void drive(const Object& object, const VehicleControls& controls);
  // The world's sphere_cast, leaving out the bodies of `carried`, of what it carries and of
  // what carries it: a character, its own child bodies, and the horse or vehicle it rides.
  std::optional<float> sphere_cast(const glm::vec3& from, const glm::vec3& to, float radius,
                                   std::uint32_t layer_mask, const Object* carried) const;
  // Empty while the object has no wheels in the world (inactive, or no body yet).
  std::optional<VehicleState> vehicle_state(const Object& object) const;

 private:
  struct Tracked {
    Object* root = nullptr;
    std::optional<BodyId> body;
    std::uint64_t pose_version = 0;
    std::uint64_t velocity_version = 0;
    std::vector<std::pair<Object*, std::uint64_t>>
        members;                 // colliders' objects, relative versions
    bool has_character = false;  // a kinematic body with a CharacterBody: a character
    bool walking = false;        // and the controller walks it now
    bool blocks_characters = true;
    bool dirty = true;
    std::optional<VehicleDesc> vehicle;
    VehicleControls controls;
  };

  Object* body_root(Object& object) const;
  void mark(Object& object);
  void rebuild(Tracked& tracked);
  void sync_before_step();
  void sync_character(Tracked& tracked);
  void sync_roles(Tracked& tracked);
  void read_back_after_step();
  void deliver_events();
  Object* find(std::uint64_t user_id) const;

  World& world_;
  PhysicsWorld physics_;
  std::map<std::uint64_t, Tracked> tracked_;            // by root object id: creation order
  std::unordered_map<std::uint64_t, Object*> objects_;  // every object whose collider may report
};

}  // namespace velmaro::physics
