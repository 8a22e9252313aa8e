/*
 * Keeps the physics world in step with the engine's objects. World callbacks mark the root object
 * of a body as dirty; the next step rebuilds dirty bodies, pushes changed poses and velocities,
 * runs the simulation, writes results back to the objects and then delivers the events. Tracked
 * entries and objects are found by object id, which is also the colliders' user id. Stored pose
 * versions tell a move made by other code from one written back here, so simulated poses are not
 * fed in again as teleports.
 */
#include "platform/physics/physics_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/character_body.h"
#include "platform/engine/shape.h"

namespace velmaro::physics {
namespace {

// Multiplies scales up the parent chain by component, without regard to rotations between them:
// (-2, 1, 1) under (3, 1, 1) gives (6, 1, 1). Absolute values keep mirrored objects from producing
// negative sizes, which add_body's check refuses.
vec3 world_scale(const Object& object) {
  vec3 scale = glm::abs(object.local_scale());
  for (const Object* p = object.parent(); p; p = p->parent()) scale *= glm::abs(p->local_scale());
  return scale;
}

ColliderDesc describe_collider(const ColliderData& data, const Object& owner, const Object& root) {
  const vec3 scale = world_scale(owner);
  ColliderDesc desc;
  switch (data.shape) {
    case velmaro::ColliderShape::box:
      desc.shape = BoxShape{data.size * scale};
      break;
    case velmaro::ColliderShape::sphere:
      // A sphere cannot stretch, so the largest scale wins: radius 0.5 under scale (1, 2, 3)
      // becomes 1.5.
      desc.shape = SphereShape{data.size.x * std::max({scale.x, scale.y, scale.z})};
      break;
    case velmaro::ColliderShape::capsule:
      // The capsule stands along y, so its radius follows the larger of the x and z scales and its
      // height the y scale.
      desc.shape =
          CapsuleShape{data.size.x * std::max(scale.x, scale.z), data.size.y * scale.y, Axis::y};
      break;
    case velmaro::ColliderShape::cylinder:
      desc.shape = CylinderShape{data.size.x * std::max(scale.x, scale.z), data.size.y * scale.y};
      break;
  }
  desc.center = data.center * scale;
  const quat root_inverse = glm::inverse(root.rotation());
  // The offset is turned into the root's frame. With the root rotated 90 degrees about y, an owner
  // one unit along world z lies at (-1, 0, 0).
  desc.local_pose.position = root_inverse * (owner.position() - root.position());
  desc.local_pose.rotation = glm::normalize(root_inverse * owner.rotation());
  desc.trigger = data.trigger;
  desc.layer = owner.layer();
  // The owner's id, not the root's, so an event reaches the object that holds the collider.
  desc.user_id = owner.id();
  return desc;
}

bool has_body(const Object& object) {
  return object.shape() && object.shape()->body;
}

bool is_kinematic(const Object& object) {
  return has_body(object) && object.shape()->body->kind == velmaro::BodyKind::kinematic;
}

// Starts at the parent: an object's own body does not make it carried.
bool carried(const Object& object) {
  for (const Object* p = object.parent(); p; p = p->parent())
    if (has_body(*p)) return true;
  return false;
}

// A character walks only while it is enabled and no ancestor has a body; mounted on one, it is
// moved by its pose instead.
CharacterBody* walking_character(const Object& root) {
  if (!is_kinematic(root) || carried(root)) return nullptr;
  CharacterBody* character = root.find<CharacterBody>();
  return character && character->enabled() ? character : nullptr;
}

// Starts at the parent too, so a character still blocks others while the things it carries do not.
// A disabled CharacterBody above counts as well.
bool blocks_characters(const Object& root) {
  for (const Object* o = root.parent(); o; o = o->parent())
    if (o->find<CharacterBody>()) return false;
  return true;
}

}  // namespace

PhysicsSystem::PhysicsSystem(World& world, const PhysicsConfig& config)
    : world_(world), physics_(config) {
  world_.add_observer(this);
  world_.set_simulation(this);
}

PhysicsSystem::~PhysicsSystem() {
  world_.set_simulation(nullptr);
}

// The nearest object with a body, starting with the object itself. Without one, an object with
// colliders is its own root and becomes a fixed body; with neither there is nothing to track.
Object* PhysicsSystem::body_root(Object& object) const {
  for (Object* o = &object; o; o = o->parent())
    if (has_body(*o)) return o;
  return object.shape() && !object.shape()->colliders.empty() ? &object : nullptr;
}

void PhysicsSystem::mark(Object& object) {
  Object* root = body_root(object);
  if (!root || root->destroyed()) return;
  // Creates the entry on first use. The body itself waits for sync_before_step, so several marks
  // between steps cost one rebuild.
  Tracked& tracked = tracked_[root->id()];
  tracked.root = root;
  tracked.dirty = true;
}

void PhysicsSystem::object_built(Object& object) {
  if (!object.shape()) return;
  objects_[object.id()] = &object;
  mark(object);
}

void PhysicsSystem::object_activation_changed(Object& object) {
  if (object.shape()) mark(object);
  // Goes on through children without a shape, since deeper objects may belong to other roots that
  // need marking.
  for (Object* child : object.children()) object_activation_changed(*child);
}

void PhysicsSystem::object_destroyed(Object& object) {
  // Children go first: losing a child may mark its root, and the root's entry is erased
  // afterwards, so no entry for a gone root is left behind.
  for (Object* child : object.children()) object_destroyed(*child);
  if (!object.shape()) return;
  objects_.erase(object.id());
  if (auto it = tracked_.find(object.id()); it != tracked_.end()) {
    if (it->second.body) physics_.remove_body(*it->second.body);
    tracked_.erase(it);
    return;
  }
  // A lost member leaves its colliders in the root's body until the root is rebuilt.
  if (Object* root = body_root(object); root && root != &object) mark(*root);
}

Object* PhysicsSystem::find(std::uint64_t user_id) const {
  auto it = objects_.find(user_id);
  return it == objects_.end() || it->second->destroyed() ? nullptr : it->second;
}

void PhysicsSystem::rebuild(Tracked& tracked) {
  // The new body gets new collider instances, so a trigger it stands in reports a leave and then
  // an enter. That is why plain moves and role changes avoid this path.
  if (tracked.body) physics_.remove_body(*tracked.body);
  tracked.body.reset();
  tracked.members.clear();
  tracked.dirty = false;
  Object& root = *tracked.root;
  tracked.pose_version = root.pose_version();
  tracked.velocity_version = root.velocity_version();
  // The entry stays without a body; object_activation_changed marks it again when the object comes
  // back.
  if (!root.active()) return;

  BodyDesc desc;
  desc.pose = {root.position(), root.rotation()};
  // Described even when disabled or carried, so sync_roles can switch walking on later without a
  // rebuild.
  const CharacterBody* character = is_kinematic(root) ? root.find<CharacterBody>() : nullptr;
  tracked.has_character = character != nullptr;
  tracked.walking = walking_character(root) != nullptr;
  tracked.blocks_characters = blocks_characters(root);
  desc.blocks_characters = tracked.blocks_characters;
  if (character) {
    desc.character =
        CharacterDesc{character->step_height, character->max_slope, character->max_fall_speed};
    desc.character_active = tracked.walking;
  }
  if (has_body(root)) {
    const BodyData& body = *root.shape()->body;
    desc.kind = body.kind == velmaro::BodyKind::dynamic ? BodyKind::dynamic : BodyKind::kinematic;
    // A character, and what it is made of, is walked into a vehicle's way and stopped by it
    // (the controller's sweep), never pushing it: a parked car rests when walked into.
    desc.gives_way = body.gives_way || character || !tracked.blocks_characters;
    if (desc.kind == BodyKind::dynamic) {
      desc.mass = body.mass;
      desc.gravity = body.gravity;
      // Hands over the object's velocity, so a moving body does not stop dead when rebuilt.
      desc.linear_velocity = root.velocity();
    }
  }
  // The root's colliders and those of descendants without a body of their own.
  std::vector<Object*> pending{&root};
  while (!pending.empty()) {
    Object* member = pending.back();
    pending.pop_back();
    // Skips the whole subtree, as its children are never pushed.
    if (!member->active()) continue;
    if (member->shape()) {
      for (const ColliderData& collider : member->shape()->colliders)
        desc.colliders.push_back(describe_collider(collider, *member, root));
      // Stores the member's version relative to the root's. With root 5 and member 8 it is 3; both
      // rising by one keep it 3, while a member moved alone gives 4 and sync_before_step rebuilds.
      tracked.members.emplace_back(member, member->pose_version() - root.pose_version());
    }
    // Pushed in reverse so the first child is popped first. Collider order matters: a character
    // walks by its first solid collider. Children with a body of their own are separate roots.
    for (auto it = member->children().rbegin(); it != member->children().rend(); ++it)
      if (!has_body(**it)) pending.push_back(*it);
  }
  // add_body refuses a description without colliders.
  if (desc.colliders.empty()) return;
  tracked.body = physics_.add_body(desc);
  // Wheels and the last controls are kept in the entry, so they survive the rebuild.
  if (tracked.vehicle && desc.kind == BodyKind::dynamic) {
    physics_.attach_vehicle(*tracked.body, *tracked.vehicle);
    physics_.drive_vehicle(*tracked.body, tracked.controls);
  }
}

// Null when the world has no simulation or one of another type.
PhysicsSystem* PhysicsSystem::of(const World& world) {
  return dynamic_cast<PhysicsSystem*>(world.simulation());
}

void PhysicsSystem::set_vehicle(Object& object, const VehicleDesc& desc) {
  if (!has_body(object) || object.shape()->body->kind != velmaro::BodyKind::dynamic)
    throw PhysicsError("physics: \"" + object.name() +
                       "\" takes no wheels: it has no dynamic body");
  Tracked& tracked = tracked_[object.id()];
  tracked.root = &object;
  tracked.vehicle = desc;
  // With a rebuild pending, attaching now would be wasted; rebuild does it from the stored
  // description.
  if (tracked.body && !tracked.dirty) {
    physics_.attach_vehicle(*tracked.body, desc);
    physics_.drive_vehicle(*tracked.body, tracked.controls);
  }
}

void PhysicsSystem::drive(const Object& object, const VehicleControls& controls) {
  auto it = tracked_.find(object.id());
  if (it == tracked_.end() || !it->second.vehicle) return;
  // Stored even while there is no body, for rebuild to apply.
  it->second.controls = controls;
  if (it->second.body && physics_.has_vehicle(*it->second.body))
    physics_.drive_vehicle(*it->second.body, controls);
}

std::optional<float> PhysicsSystem::sphere_cast(const glm::vec3& from, const glm::vec3& to,
                                                float radius, std::uint32_t layer_mask,
                                                const Object* carried) const {
  // Counts the object itself as under itself.
  const auto is_under = [](const Object* o, const Object* ancestor) {
    for (; o; o = o->parent())
      if (o == ancestor) return true;
    return false;
  };
  std::vector<BodyId> ignored;
  // Ignores bodies both below and above the carried object, so a cast made for a rider hits
  // neither what it holds nor its mount.
  if (carried)
    for (const auto& [id, tracked] : tracked_)
      if (tracked.body && !tracked.root->destroyed() &&
          (is_under(tracked.root, carried) || is_under(carried, tracked.root)))
        ignored.push_back(*tracked.body);
  return physics_.sphere_cast(from, to, radius, layer_mask, ignored);
}

std::optional<VehicleState> PhysicsSystem::vehicle_state(const Object& object) const {
  auto it = tracked_.find(object.id());
  if (it == tracked_.end() || !it->second.body || !physics_.has_vehicle(*it->second.body))
    return std::nullopt;
  return physics_.vehicle_state(*it->second.body);
}

void PhysicsSystem::sync_before_step() {
  for (auto it = tracked_.begin(); it != tracked_.end();) {
    Tracked& tracked = it->second;
    if (tracked.root->destroyed()) {
      if (tracked.body) physics_.remove_body(*tracked.body);
      it = tracked_.erase(it);
      continue;
    }
    Object& root = *tracked.root;
    const std::uint64_t root_version = root.pose_version();
    bool moved_inside = false;
    for (const auto& [member, relative] : tracked.members)
      moved_inside = moved_inside || member->pose_version() - root_version != relative;
    // A CharacterBody was added or removed since the last build; the ghost is made with the body,
    // so this needs a rebuild.
    if (is_kinematic(root) && tracked.has_character != (root.find<CharacterBody>() != nullptr))
      tracked.dirty = true;
    if (tracked.dirty || moved_inside) {
      rebuild(tracked);
    } else if (tracked.body) {
      // Differs only when something other than read_back_after_step moved the object.
      if (root_version != tracked.pose_version) {
        physics_.set_pose(*tracked.body, {root.position(), root.rotation()});
        tracked.pose_version = root_version;
      }
      if (root.velocity_version() != tracked.velocity_version) {
        // Noted for other kinds too, though only dynamic bodies take a velocity.
        tracked.velocity_version = root.velocity_version();
        if (has_body(root) && root.shape()->body->kind == velmaro::BodyKind::dynamic)
          physics_.set_linear_velocity(*tracked.body, root.velocity());
      }
    }
    if (tracked.body && !root.destroyed()) {
      // Roles first, because this may change the walking flag tested next.
      sync_roles(tracked);
      if (tracked.walking) sync_character(tracked);
    }
    ++it;
  }
}

// Mounting, dismounting, getting in and out, and switching a character off change these
// without rebuilding the body, so triggers it is in see no leave and enter again.
void PhysicsSystem::sync_roles(Tracked& tracked) {
  const Object& root = *tracked.root;
  if (!has_body(root) || root.shape()->body->kind == velmaro::BodyKind::dynamic) return;
  if (const bool blocks = blocks_characters(root); blocks != tracked.blocks_characters) {
    tracked.blocks_characters = blocks;
    physics_.set_blocks_characters(*tracked.body, blocks);
  }
  if (!tracked.has_character) return;
  if (const bool walking = walking_character(root) != nullptr; walking != tracked.walking) {
    tracked.walking = walking;
    // The pose goes in first, so walking starts from where the object stands now.
    if (walking) physics_.set_pose(*tracked.body, {root.position(), root.rotation()});
    physics_.set_character_active(*tracked.body, walking);
  }
}

void PhysicsSystem::sync_character(Tracked& tracked) {
  CharacterBody& character = tracked.root->get<CharacterBody>();
  physics_.set_character_walk(*tracked.body, character.walk_velocity());
  if (auto height = character.take_jump()) {
    // Launch speed for a wanted height, v = sqrt(2gh): gravity 10 and height 1.25 give 5. Without
    // gravity the speed is 0 and the jump is dropped.
    const float speed = std::sqrt(2.0f * glm::length(physics_.config().gravity) * *height);
    if (speed > 0.0f) physics_.character_jump(*tracked.body, speed);
  }
}

void PhysicsSystem::read_back_after_step() {
  for (auto& [id, tracked] : tracked_) {
    if (!tracked.body || !has_body(*tracked.root)) continue;
    Object& root = *tracked.root;
    if (root.shape()->body->kind == velmaro::BodyKind::dynamic) {
      const Pose pose = physics_.pose(*tracked.body);
      root.set_pose(pose.position, pose.rotation);
      // Records the version this write produced, or the next step would take it for a move from
      // outside.
      tracked.pose_version = root.pose_version();
    } else if (tracked.walking) {
      // Position only: the ghost never turns, so the object keeps its own rotation.
      root.set_position(physics_.pose(*tracked.body).position);
      tracked.pose_version = root.pose_version();
      root.get<CharacterBody>().store_grounded(physics_.character_state(*tracked.body).on_ground);
    }
    root.store_simulated_velocity(physics_.linear_velocity(*tracked.body));
  }
}

void PhysicsSystem::deliver_events() {
  // Indexed by the event's phase, so the order must match the enumerators of the physics
  // TriggerPhase.
  static constexpr World::TriggerPhase kPhases[] = {
      World::TriggerPhase::enter, World::TriggerPhase::stay, World::TriggerPhase::leave};
  for (const TriggerEvent& event : physics_.trigger_events()) {
    // Looked up again for each event, because an earlier handler may have destroyed either object.
    Object* self = find(event.self);
    Object* other = find(event.other);
    // Only the receiver must be active, so it still hears of a leave when the other object was
    // switched off.
    if (!self || !other || !self->active()) continue;
    world_.deliver_trigger(*self, kPhases[static_cast<int>(event.phase)], *other);
  }
  for (const CollisionEvent& event : physics_.collision_events()) {
    Object* self = find(event.self);
    Object* other = find(event.other);
    if (!self || !other || !self->active()) continue;
    Collision collision{
        *other, event.other_layer, {}, event.relative_velocity, event.self_velocity};
    for (const ContactPoint& contact : event.contacts) collision.contacts.push_back(contact.point);
    world_.deliver_collision(*self, collision);
  }
}

void PhysicsSystem::step(float seconds) {
  sync_before_step();
  physics_.step(seconds);
  // Must come before the events, so handlers see objects at their new poses.
  read_back_after_step();
  deliver_events();
}

}  // namespace velmaro::physics
