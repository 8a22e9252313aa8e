/*
 * Switches an actor between present and removed, with ind as the state that on_frame tests.
 * on_start makes the first clone; after that remove and recreate take turns, and myRoot carries
 * the pose from one to the other.
 */
#include "traffic_fx/moto_dest.h"

#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/packages/traffic_manager.h"
#include "traffic_fx/point_text.h"

namespace velmaro {
namespace {

// World units up, so that a re-created actor does not start inside the ground.
constexpr float kRaiseOnRemoval = 1.0f;
constexpr int kLoggedDecimals = 1;

}  // namespace

void MotoDest::on_start() {
  // Leaves the manager's live counts alone; only remove and recreate change them.
  ob = &world().clone(*myRoot, object().position(), object().rotation());
}

void MotoDest::on_frame() {
  // The marker stops following on removal, so the way back is measured from where the actor
  // vanished.
  if (ind == 0) pos->set_position(ob->position());

  TrafficManager& manager = *TrafficManager::instance;
  const Object* player = manager.player.get_or_null();
  if (!player) return;

  // Both comparisons are strict: at exactly clearDistance nothing changes, and a removal cannot be
  // undone by the second check in the same frame.
  if (glm::distance(pos->position(), player->position()) > clearDistance && ind == 0)
    remove(manager);
  if (glm::distance(pos->position(), player->position()) < clearDistance && ind == 1)
    recreate(manager);
}

void MotoDest::remove(TrafficManager& manager) {
  Object& clone = *ob;
  const vec3 place = clone.position();
  log_info(point_text(place, kLoggedDecimals));
  // A clone removed at height 5 leaves the template at 6, where recreate starts the next one.
  myRoot->set_position(place + vec3(0.0f, kRaiseOnRemoval, 0.0f));
  myRoot->set_rotation(clone.rotation());
  ind = 1;
  world().destroy(clone);
  if (human) --manager.live_people;
  if (vehicle) --manager.live_vehicles;
}

void MotoDest::recreate(TrafficManager& manager) {
  Object& root = *myRoot;
  ob = &world().clone(root, root.position(), root.rotation());
  ind = 0;
  if (human) ++manager.live_people;
  if (vehicle) ++manager.live_vehicles;
}

nlohmann::json MotoDest::dump_state() const {
  return {{"ind", ind}, {"clone", ob ? nlohmann::json(ob->name()) : nullptr}};
}

void MotoDest::describe(TypeBuilder<MotoDest>& type) {
  type.field("clearDistance", &MotoDest::clearDistance)
      .field("myRoot", &MotoDest::myRoot)
      .field("ind", &MotoDest::ind)
      .field("pos", &MotoDest::pos)
      .field("human", &MotoDest::human)
      .field("vehicle", &MotoDest::vehicle);
}

}  // namespace velmaro
