/*
 * Fills the streets in two stages for vehicles and people alike. On a timer, pick chooses a
 * prototype and a spawn point and leaves them waiting; on every frame, spawn tries to turn what
 * waits into a live clone. on_start must have run first, since it sets the time of the first pick.
 */
#include "platform/packages/traffic_manager.h"

#include "platform/engine/world.h"
#include "platform/packages/follow_camera.h"
#include "platform/packages/lane_follower.h"
#include "platform/packages/vehicle.h"

namespace velmaro {

// Every editor field is listed by hand, so a new one must be added here or copies fall back to its
// default. The timer and the waiting picks also start fresh.
TrafficManager::TrafficManager(const TrafficManager& other)
    : Component(other),
      player(other.player),
      max_vehicles(other.max_vehicles),
      max_people(other.max_people),
      vehicle_prototypes(other.vehicle_prototypes),
      people_prototypes(other.people_prototypes),
      spawn_points(other.spawn_points),
      spawn_interval(other.spawn_interval),
      spawn_clearance(other.spawn_clearance) {}

// Inserting at the front reverses the order of adding: A added before B runs after it.
void TrafficManager::add_start_step_first(std::function<void()> step) {
  start_steps_.insert(start_steps_.begin(), std::move(step));
}

void TrafficManager::on_start() {
  // A copy: a step may add further steps, which then wait for no later start.
  const auto steps = start_steps_;
  // Looping over `start_steps_` directly would break when a step inserts into it, as that
  // invalidates the iterators.
  for (const auto& step : steps) step();
  follow_the_camera();
  instance = this;
  next_spawn_at_ = time().now();
}

// Replaces whatever `player` the scene set. The first object with a follow camera wins.
void TrafficManager::follow_the_camera() {
  for (Object* candidate : world().objects()) {
    if (candidate->find<FollowCamera>()) {
      player = candidate;
      return;
    }
  }
  throw MissingReference("no follow camera in the scene");
}

void TrafficManager::on_frame() {
  if (time().now() >= next_spawn_at_) {
    // Counts from now and not from the missed due time, so a long frame brings no burst: due at 10
    // with an interval of 1, a frame at 13.2 makes one pick per kind and sets 14.2.
    next_spawn_at_ = time().now() + spawn_interval;
    pick(vehicle_prototypes, live_vehicles, max_vehicles, waiting_vehicle_);
    pick(people_prototypes, live_people, max_people, waiting_person_);
  }
  spawn(waiting_vehicle_, live_vehicles);
  spawn(waiting_person_, live_people);
}

void TrafficManager::pick(const std::vector<Ref<Object>>& prototypes, std::int32_t live,
                          std::int32_t max, std::optional<Pick>& waiting) {
  // A waiting pick blocks further ones, so a blocked spawn point builds up no queue. Returning
  // before the draws also leaves the random sequence untouched.
  if (waiting || live >= max || prototypes.empty() || spawn_points.empty()) return;
  Random& random = world().random();
  const Ref<Object>& prototype = prototypes[random.range(0, static_cast<int>(prototypes.size()))];
  const Ref<Object>& point = spawn_points[random.range(0, static_cast<int>(spawn_points.size()))];
  waiting = Pick{prototype, point};
}

void TrafficManager::spawn(std::optional<Pick>& waiting, std::int32_t& live) {
  if (!waiting) return;
  const Object& point = *waiting->point;
  if (taken(point)) return;
  const Object& prototype = *waiting->prototype;
  // `point` and `prototype` refer to the objects, not to the pick, so they outlive the reset.
  waiting.reset();
  world().clone(prototype, point.position(), point.rotation()).set_active(true);
  ++live;
}

bool TrafficManager::taken(const Object& point) const {
  const vec3 at = point.position();
  for (Object* other : world().objects()) {
    // Inactive objects do not block, so a switched-off prototype may stand on a spawn point.
    if (!other->active()) continue;
    if (!other->find<LaneFollower>() && !other->find<Vehicle>() && !other->compare_tag("Player"))
      continue;
    const vec3 d = other->position() - at;
    // Height is ignored: an offset of (3, 20, 4) counts as 5, which is within a clearance of 8. A
    // distance equal to the clearance is free.
    if (glm::length(vec3(d.x, 0.0f, d.z)) < spawn_clearance) return true;
  }
  return false;
}

nlohmann::json TrafficManager::dump_state() const {
  return {{"player", player ? nlohmann::json(player->name()) : nullptr},
          {"live_vehicles", live_vehicles},
          {"max_vehicles", max_vehicles},
          {"live_people", live_people},
          {"max_people", max_people}};
}

void TrafficManager::describe(TypeBuilder<TrafficManager>& type) {
  type.field("player", &TrafficManager::player)
      .field("max_vehicles", &TrafficManager::max_vehicles)
      .field("max_people", &TrafficManager::max_people)
      .field("vehicle_prototypes", &TrafficManager::vehicle_prototypes)
      .field("people_prototypes", &TrafficManager::people_prototypes)
      .field("spawn_points", &TrafficManager::spawn_points)
      .field("spawn_interval", &TrafficManager::spawn_interval)
      .field("spawn_clearance", &TrafficManager::spawn_clearance);
}

}  // namespace velmaro
