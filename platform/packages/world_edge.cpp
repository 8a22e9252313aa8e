/*
 * Keeps one safe pose per guarded object and restores it when the object is found out of bounds.
 * The start fills the table, and each frame either refreshes an object's entry or moves the object
 * back to it.
 */
#include "platform/packages/world_edge.h"

#include <cmath>

#include "platform/engine/character_body.h"
#include "platform/packages/vehicle.h"

namespace velmaro {

bool WorldEdge::inside(vec3 p, float margin) const {
  return p.x >= min.x + margin && p.x <= max.x - margin && p.z >= min.z + margin &&
         p.z <= max.z - margin && p.y >= floor;
}

// A disabled character does not decide the answer: the object is then judged as a vehicle with
// wheels, or else by its vertical speed.
bool WorldEdge::standing(const Object& object) const {
  if (const auto* character = object.find<CharacterBody>(); character && character->enabled())
    return character->grounded();
  if (const auto* vehicle = object.find<Vehicle>(); vehicle && vehicle->has_wheels())
    return vehicle->on_all_wheels();
  return std::abs(object.velocity().y) <= settled_speed;
}

// The starting place is stored untested, so an object that leaves before it ever stood safely
// still has somewhere to return to.
void WorldEdge::on_start() {
  for (const Ref<Object>& ref : guarded)
    if (const Object* object = ref.get_or_null())
      safe_[object->id()] = {object->position(),
                             rotation_from_euler({0.0f, object->euler_angles().y, 0.0f})};
}

void WorldEdge::on_frame() {
  for (const Ref<Object>& ref : guarded) {
    Object* object = ref.get_or_null();
    if (!object || !object->active() || object->parent()) continue;
    const vec3 at = object->position();
    if (inside(at)) {
      // With min.x 0 and a margin of 5, an object at x 3 is left alone, but its older safe place
      // stays.
      if (inside(at, safe_margin) && standing(*object))
        safe_[object->id()] = {at, rotation_from_euler({0.0f, object->euler_angles().y, 0.0f})};
      continue;
    }
    auto found = safe_.find(object->id());
    // An object that had no entry from the start and has not stood safely since is left where it
    // is.
    if (found == safe_.end()) continue;
    object->set_pose(found->second.position, found->second.rotation);
    // Without this the object would carry its old speed, such as that of a fall, into the restored
    // place.
    object->set_velocity(vec3(0.0f));
    if (auto* character = object->find<CharacterBody>()) character->set_walk_velocity(vec3(0.0f));
    ++returns_;
  }
}

nlohmann::json WorldEdge::dump_state() const {
  return {{"returns", returns_}};
}

void WorldEdge::describe(TypeBuilder<WorldEdge>& type) {
  type.field("min", &WorldEdge::min)
      .field("max", &WorldEdge::max)
      .field("floor", &WorldEdge::floor)
      .field("safe_margin", &WorldEdge::safe_margin)
      .field("settled_speed", &WorldEdge::settled_speed)
      .field("guarded", &WorldEdge::guarded);
}

}  // namespace velmaro
