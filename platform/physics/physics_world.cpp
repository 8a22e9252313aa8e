/*
 * Keeps a set of bodies in step with a Bullet world, advances them one time step at a call and
 * gathers the trigger and collision events of that step. A body's own pose is the reference: the
 * colliders' Bullet objects are placed from it, and after the simulation it is read back from the
 * mover of a dynamic body or set by a character's controller. An inactive body stays registered
 * with its pose, wheels and settings but has no objects in Bullet; joining the world puts them
 * back. Calls between steps change bodies directly, while the event lists change only inside step.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include <fmt/format.h>

#include "platform/physics/body.h"
#include "platform/physics/body_desc_check.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/bullet_scene.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/manifold_reader.h"
#include "platform/physics/sphere_sweep.h"

namespace velmaro::physics {

using detail::Body;
using detail::ColliderSlot;

// A body is active exactly while its objects are in the Bullet world, so code that touches
// Bullet's broadphase handles checks that flag first. The destructor takes active bodies out while
// both the scene and their objects still exist, since Bullet keeps raw pointers to them.
struct PhysicsWorld::Impl {
  explicit Impl(const PhysicsConfig& config) : config(config), scene(config.gravity) {}
  ~Impl() {
    for (auto& [id, body] : bodies) {
      if (body->active) remove_objects(*body);
    }
  }

  // Const, yet it gives a changeable Body, because constness does not pass through the unique_ptr;
  // the const queries share it. The operation name goes into the message for an unknown or already
  // removed id.
  Body& find(BodyId id, const char* operation) const {
    auto found = bodies.find(id);
    if (found == bodies.end()) {
      throw PhysicsError(fmt::format("physics: {}: no body {} in this world", operation, id.value));
    }
    return *found->second;
  }

  void place_colliders(Body& body) {
    for (ColliderSlot& slot : body.colliders) {
      slot.object->setWorldTransform(body.collider_transform(slot));
    }
  }

  // Expects a body that is not in the world. Objects are placed first, then added, and only then
  // are filter groups read and changed, because Bullet creates the broadphase handle on adding.
  void join_world(Body& body) {
    btDiscreteDynamicsWorld& world = scene.world;
    for (ColliderSlot& slot : body.colliders) {
      // Numbers are never reused, even when the same body returns. With last_instance at 7, a body
      // with two colliders takes 8 and 9, and after being switched off and on it takes 10 and 11.
      slot.instance = ++last_instance;
      slot.object->setWorldTransform(body.collider_transform(slot));
      // Bullet derives a kinematic body's velocity from the gap between its interpolation and
      // world transforms, so an old value here would look like a sudden fast move.
      slot.object->setInterpolationWorldTransform(slot.object->getWorldTransform());
      // The cast is unchecked: it relies on the slots of a kinematic body holding btRigidBody
      // objects.
      if (body.kind == BodyKind::kinematic) {
        world.addRigidBody(static_cast<btRigidBody*>(slot.object.get()));
      } else {
        world.addCollisionObject(slot.object.get());
      }
      // Bullet skips a pair when neither side is active. Static colliders therefore cost no tests
      // among themselves, while those of other bodies stay active even when the body stands still
      // or its mover sleeps.
      slot.object->forceActivationState(body.kind == BodyKind::fixed ? ISLAND_SLEEPING
                                                                     : DISABLE_DEACTIVATION);
    }
    if (body.mover) {
      btTransform transform = detail::to_bt(body.pose);
      body.mover->setWorldTransform(transform);
      body.mover->setInterpolationWorldTransform(transform);
      world.addRigidBody(body.mover.get());
      body.mover->activate(true);
    }
    if (body.vehicle) world.addAction(&body.vehicle->action());
    // Remembers the groups the objects joined with, so that apply_blocking can restore them after
    // the body has let characters through for a while.
    for (ColliderSlot& slot : body.colliders)
      slot.filter_group = slot.object->getBroadphaseHandle()->m_collisionFilterGroup;
    if (body.mover)
      body.mover_filter_group = body.mover->getBroadphaseHandle()->m_collisionFilterGroup;
    apply_blocking(body);
    if (body.character && body.character_active) body.character->join(world);
    // Starts the velocity measurement afresh. Without this, a kinematic body switched off at x = 0
    // and back on at x = 50 would seem to move at 2500 units per second in a step of 0.02 s.
    body.position_at_last_step = body.pose.position;
    body.kinematic_velocity = glm::vec3(0.0f);
  }

  // Undoes join_world for a body that is in the world, without waking anything. The character is
  // asked whether it joined, since its controller may be switched off while the body is active.
  void remove_objects(Body& body) {
    if (body.vehicle) scene.world.removeAction(&body.vehicle->action());
    for (ColliderSlot& slot : body.colliders) scene.world.removeCollisionObject(slot.object.get());
    if (body.mover) scene.world.removeRigidBody(body.mover.get());
    if (body.character && body.character->joined()) body.character->leave(scene.world);
  }

  // Characters' sweeps and their recovery from overlaps skip objects outside the groups
  // they look for (character_controller.cpp): that is how a body lets them through.
  static void apply_blocking(Body& body) {
    // Writes through the broadphase handles, so the body must be in the world. A flag changed
    // while the body is inactive takes effect when join_world calls this.
    const auto group = [&](int blocking) {
      return body.blocks_characters ? blocking : int{btBroadphaseProxy::DebrisFilter};
    };
    for (ColliderSlot& slot : body.colliders)
      slot.object->getBroadphaseHandle()->m_collisionFilterGroup = group(slot.filter_group);
    if (body.mover)
      body.mover->getBroadphaseHandle()->m_collisionFilterGroup = group(body.mover_filter_group);
  }

  // Tells a body moved by its controller from a kinematic body moved only through set_pose; the
  // two get their velocity in different ways.
  static bool walks(const Body& body) {
    return body.active && body.character && body.character->joined();
  }

  detail::CharacterController& character(BodyId id, const char* operation) const {
    Body& body = find(id, operation);
    if (!body.character) {
      throw PhysicsError(
          fmt::format("physics: {}: body {} is not a character", operation, id.value));
    }
    return *body.character;
  }

  // The waking comes after the removal, and only for a static body with a solid collider: a
  // trigger holds nothing up.
  void leave_world(Body& body) {
    remove_objects(body);
    if (body.kind == BodyKind::fixed && body.has_solid_collider()) wake_dynamic_bodies();
  }

  // A dynamic body asleep on a static one would hang in the air once that one moved or went.
  void wake_dynamic_bodies() {
    // Wakes every active mover, however far away, because nothing here records which body rests on
    // which.
    for (auto& [id, body] : moving) {
      if (body->mover && body->active) body->mover->activate(true);
    }
  }

  // Runs before the simulation, because contact solving changes a mover's velocity and collision
  // events need the speed from before the impact. The caller guarantees dt > 0, which the division
  // below needs.
  void record_velocities(float dt) {
    for (auto& [id, body] : moving) {
      if (!body->active) continue;
      if (body->mover) {
        body->velocity_at_step_start = detail::to_glm(body->mover->getLinearVelocity());
      } else if (walks(*body)) {
        // The controller's last move, not the difference since: after_step already moved it.
        body->velocity_at_step_start = body->kinematic_velocity;
        body->position_at_last_step = body->pose.position;
      } else {
        // Covers all the set_pose calls since the last step together: a platform moved from x =
        // 1.0 to x = 1.1 with dt = 0.02 gets 5 units per second. If it is not moved again, the
        // next step gives zero.
        body->kinematic_velocity = (body->pose.position - body->position_at_last_step) / dt;
        body->position_at_last_step = body->pose.position;
        body->velocity_at_step_start = body->kinematic_velocity;
      }
    }
  }

  void prepare_characters(float dt) {
    for (auto& [id, body] : moving)
      if (walks(*body)) body->character->before_step(dt);
  }

  // Copies the controller's result into the body and moves its colliders along. Saving the
  // position means that, if the controller is switched off before the next step, only moves made
  // from outside count towards the measured velocity.
  void follow_characters(float dt) {
    for (auto& [id, body] : moving) {
      if (!walks(*body)) continue;
      body->character->after_step(dt);
      body->kinematic_velocity = body->character->state().velocity;
      body->position_at_last_step = body->pose.position;
      place_colliders(*body);
    }
  }

  // The mover is what Bullet simulates; the colliders are separate objects that do not follow by
  // themselves, so they are placed again from the new pose.
  void follow_movers() {
    for (auto& [id, body] : moving) {
      if (!body->mover || !body->active) continue;
      body->pose = detail::to_pose(body->mover->getWorldTransform());
      place_colliders(*body);
    }
  }

  // Within one pair of objects a leave comes first: when a body is rebuilt or switched off
  // and on between two steps, its old contact ends and the new one starts, so whoever keeps
  // an "inside" flag from the events ends the step with the pair inside.
  static int phase_order(TriggerPhase phase) {
    switch (phase) {
      case TriggerPhase::leave:
        return 0;
      case TriggerPhase::enter:
        return 1;
      case TriggerPhase::stay:
        return 2;
    }
    return 3;
  }

  // Orders events by the ids of the pair, so delivery does not depend on the order in which
  // contacts were found. The sort is stable: events with equal keys keep the order they were added
  // in.
  void sort_events() {
    std::stable_sort(trigger_events.begin(), trigger_events.end(),
                     [](const TriggerEvent& x, const TriggerEvent& y) {
                       // For the pair (7, 9), an enter and a leave from the same step give the
                       // keys (7, 9, 1) and (7, 9, 0), so the leave is delivered first. The tuple
                       // holds copies because phase_order returns a temporary, which std::tie
                       // could not bind.
                       return std::tuple(x.self, x.other, phase_order(x.phase)) <
                              std::tuple(y.self, y.other, phase_order(y.phase));
                     });
    std::stable_sort(collision_events.begin(), collision_events.end(),
                     [](const CollisionEvent& x, const CollisionEvent& y) {
                       return std::tie(x.self, x.other) < std::tie(y.self, y.other);
                     });
  }

  PhysicsConfig config;
  // Declared before bodies and therefore destroyed after them.
  detail::BulletScene scene;
  // The unique_ptr keeps each Body at a fixed address, which the raw pointers in moving depend on.
  std::map<BodyId, std::unique_ptr<Body>> bodies;
  std::map<BodyId, Body*> moving;  // kinematic and dynamic bodies: the only ones a step visits
  detail::ContactTracker tracker;
  std::vector<TriggerEvent> trigger_events;
  std::vector<CollisionEvent> collision_events;
  // Incremented before use, so the first body gets 1 and a default BodyId, with value 0, never
  // names one.
  std::uint64_t last_body = 0;
  std::uint64_t last_instance = 0;
};

PhysicsWorld::PhysicsWorld(const PhysicsConfig& config) : impl_(std::make_unique<Impl>(config)) {}

PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::add_body(const BodyDesc& desc) {
  // Checked before the id counter or either map changes, so a refused description leaves the world
  // as it was.
  BodyDesc checked = detail::check_body_desc(desc);
  BodyId id{++impl_->last_body};
  auto body = detail::make_body(id, checked, impl_->config.layers);
  // Taken before the unique_ptr is moved into the map; the Body itself stays where it is.
  Body& added = *body;
  impl_->bodies.emplace(id, std::move(body));
  if (added.kind != BodyKind::fixed) impl_->moving.emplace(id, &added);
  if (added.active) impl_->join_world(added);
  return id;
}

// The order matters: Bullet lets go of the objects first, then moving drops its pointer, and only
// then is the Body destroyed.
void PhysicsWorld::remove_body(BodyId id) {
  Body& body = impl_->find(id, "remove_body");
  if (body.active) impl_->leave_world(body);
  impl_->moving.erase(id);
  impl_->bodies.erase(id);
}

bool PhysicsWorld::contains(BodyId id) const {
  return impl_->bodies.count(id) != 0;
}

std::size_t PhysicsWorld::body_count() const {
  return impl_->bodies.size();
}

// A refused pose throws before the assignment, so the old one stays. An inactive body only stores
// the pose, and join_world applies it later. A kinematic body that is not walking just has its
// colliders placed; its velocity follows at the next step.
void PhysicsWorld::set_pose(BodyId id, const Pose& pose) {
  Body& body = impl_->find(id, "set_pose");
  const glm::vec3 was_at = body.pose.position;
  body.pose = detail::check_pose(pose, fmt::format("set_pose: body {}", id.value));
  if (!body.active) return;
  impl_->place_colliders(body);
  if (Impl::walks(body)) {
    // Turning a character is no teleport: a jump or a fall goes on.
    if (glm::distance(was_at, body.pose.position) > 1e-4f) {
      // Only a change of position beyond 1e-4 units counts as a teleport. A shift of 0.00005 is
      // still stored in the pose, but keeps the character's velocity.
      body.character->place();
      body.kinematic_velocity = glm::vec3(0.0f);
    }
  } else if (body.mover) {
    btTransform transform = detail::to_bt(body.pose);
    // The mover keeps its velocity through the teleport. It is woken because a sleeping body would
    // otherwise stay hanging at the new place.
    body.mover->setWorldTransform(transform);
    body.mover->setInterpolationWorldTransform(transform);
    body.mover->activate(true);
  } else if (body.kind == BodyKind::fixed) {
    // Bullet finds candidates by bounding box, so refreshing the boxes now lets queries made
    // before the next step find the colliders at their new place.
    for (ColliderSlot& slot : body.colliders)
      impl_->scene.world.updateSingleAabb(slot.object.get());
    if (body.has_solid_collider()) impl_->wake_dynamic_bodies();
  }
}

Pose PhysicsWorld::pose(BodyId id) const {
  return impl_->find(id, "pose").pose;
}

void PhysicsWorld::set_active(BodyId id, bool active) {
  Body& body = impl_->find(id, "set_active");
  // Also keeps objects from being added to Bullet twice or removed twice.
  if (body.active == active) return;
  body.active = active;
  if (active) {
    impl_->join_world(body);
  } else {
    impl_->leave_world(body);
  }
}

bool PhysicsWorld::is_active(BodyId id) const {
  return impl_->find(id, "is_active").active;
}

// A dynamic body answers with its current velocity; a kinematic one with the value from the last
// step, which a set_pose since then does not raise. A static body keeps the zero set by
// join_world.
glm::vec3 PhysicsWorld::linear_velocity(BodyId id) const {
  const Body& body = impl_->find(id, "linear_velocity");
  if (body.mover) return detail::to_glm(body.mover->getLinearVelocity());
  return body.kinematic_velocity;
}

void PhysicsWorld::set_linear_velocity(BodyId id, const glm::vec3& velocity) {
  Body& body = impl_->find(id, "set_linear_velocity");
  if (!body.mover) {
    throw PhysicsError(fmt::format(
        "physics: set_linear_velocity: body {} is not dynamic; only a dynamic body takes a "
        "velocity",
        id.value));
  }
  if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y) || !std::isfinite(velocity.z)) {
    throw PhysicsError(
        fmt::format("physics: set_linear_velocity: body {}: velocity must be finite", id.value));
  }
  body.mover->setLinearVelocity(detail::to_bt(velocity));
  // A sleeping body would not move despite its new velocity.
  body.mover->activate(true);
}

void PhysicsWorld::step(float dt) {
  if (!std::isfinite(dt) || dt <= 0.0f) {
    throw PhysicsError(
        fmt::format("physics: step: the time step must be positive and finite, "
                    "got {}",
                    dt));
  }
  // The order from here on is fixed: velocities are recorded before the simulation, poses are read
  // back after it, and dynamic bodies' colliders are at their new places before the characters'
  // turn comes.
  impl_->prepare_characters(dt);
  impl_->record_velocities(dt);
  // No sub-steps: the engine owns the fixed-step accumulator and asks for one step.
  impl_->scene.world.stepSimulation(dt, 0, dt);
  impl_->follow_movers();
  impl_->follow_characters(dt);

  // The tracker adds to these lists, so the last step's events must go first. A call refused for a
  // bad dt leaves them untouched.
  impl_->trigger_events.clear();
  impl_->collision_events.clear();
  impl_->tracker.update(detail::take_event_contacts(impl_->scene.dispatcher), impl_->trigger_events,
                        impl_->collision_events);
  impl_->sort_events();
}

void PhysicsWorld::attach_vehicle(BodyId id, const VehicleDesc& desc) {
  Body& body = impl_->find(id, "attach_vehicle");
  if (!body.mover) {
    throw PhysicsError(fmt::format(
        "physics: attach_vehicle: body {} is not dynamic; only a dynamic body takes wheels",
        id.value));
  }
  // Checked before the old wheels are touched, so a bad description leaves them working.
  detail::check_vehicle_desc(desc, fmt::format("attach_vehicle: body {}", id.value));
  // Bullet holds a raw pointer to the old action, and the assignment below destroys its owner. An
  // inactive body has no action in the world; join_world adds the new one later.
  if (body.active && body.vehicle) impl_->scene.world.removeAction(&body.vehicle->action());
  body.vehicle = std::make_unique<detail::RaycastVehicle>(*body.mover, body.mover_tag,
                                                          impl_->scene.world, desc);
  if (body.active) impl_->scene.world.addAction(&body.vehicle->action());
}

bool PhysicsWorld::has_vehicle(BodyId id) const {
  return impl_->find(id, "has_vehicle").vehicle != nullptr;
}

void PhysicsWorld::drive_vehicle(BodyId id, const VehicleControls& controls) {
  Body& body = impl_->find(id, "drive_vehicle");
  if (!body.vehicle) {
    throw PhysicsError(fmt::format("physics: drive_vehicle: body {} has no wheels", id.value));
  }
  body.vehicle->drive(controls);
}

VehicleState PhysicsWorld::vehicle_state(BodyId id) const {
  const Body& body = impl_->find(id, "vehicle_state");
  if (!body.vehicle) {
    throw PhysicsError(fmt::format("physics: vehicle_state: body {} has no wheels", id.value));
  }
  return body.vehicle->state();
}

void PhysicsWorld::set_character_walk(BodyId id, const glm::vec3& velocity) {
  if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y) || !std::isfinite(velocity.z)) {
    throw PhysicsError(
        fmt::format("physics: set_character_walk: body {}: velocity must be finite", id.value));
  }
  impl_->character(id, "set_character_walk").set_walk(velocity);
}

void PhysicsWorld::character_jump(BodyId id, float speed) {
  if (!std::isfinite(speed) || speed <= 0.0f) {
    throw PhysicsError(fmt::format(
        "physics: character_jump: body {}: the speed must be positive and finite", id.value));
  }
  impl_->character(id, "character_jump").ask_jump(speed);
}

// While the body is inactive only the flag changes, and join_world reads it when the body returns.
void PhysicsWorld::set_character_active(BodyId id, bool active) {
  detail::CharacterController& character = impl_->character(id, "set_character_active");
  Body& body = impl_->find(id, "set_character_active");
  if (body.character_active == active) return;
  body.character_active = active;
  if (!body.active) return;
  if (active) {
    character.join(impl_->scene.world);
  } else {
    character.leave(impl_->scene.world);
    // Otherwise the last walking speed would still be reported until the next step measures a new
    // one.
    body.kinematic_velocity = glm::vec3(0.0f);
  }
}

void PhysicsWorld::set_blocks_characters(BodyId id, bool blocks) {
  Body& body = impl_->find(id, "set_blocks_characters");
  body.blocks_characters = blocks;
  if (body.active) Impl::apply_blocking(body);
}

CharacterState PhysicsWorld::character_state(BodyId id) const {
  return impl_->character(id, "character_state").state();
}

// The reference stays valid for the life of the world, but the next step replaces the contents;
// copy them to keep them longer.
const std::vector<TriggerEvent>& PhysicsWorld::trigger_events() const {
  return impl_->trigger_events;
}

const std::vector<CollisionEvent>& PhysicsWorld::collision_events() const {
  return impl_->collision_events;
}

std::optional<float> PhysicsWorld::sphere_cast(const glm::vec3& from, const glm::vec3& to,
                                               float radius, std::uint32_t layer_mask,
                                               const std::vector<BodyId>& ignored) const {
  return detail::sweep_sphere(impl_->scene.world, from, to, radius, layer_mask, ignored);
}

const PhysicsConfig& PhysicsWorld::config() const {
  return impl_->config;
}

}  // namespace velmaro::physics
