#include "platform/packages/traffic_manager.h"

#include "platform/engine/world.h"
#include "platform/packages/follow_camera.h"

namespace velmaro {

TrafficManager::TrafficManager(const TrafficManager& other)
    : Component(other),
      player(other.player),
      max_vehicles(other.max_vehicles),
      max_people(other.max_people),
      vehicle_prototypes(other.vehicle_prototypes),
      people_prototypes(other.people_prototypes),
      spawn_points(other.spawn_points),
      spawn_interval(other.spawn_interval) {}

void TrafficManager::add_start_step_first(std::function<void()> step) {
  start_steps_.insert(start_steps_.begin(), std::move(step));
}

void TrafficManager::on_start() {
  // A copy: a step may add further steps, which then wait for no later start.
  const auto steps = start_steps_;
  for (const auto& step : steps) step();
  follow_the_camera();
  instance = this;
  next_spawn_at_ = time().now();
}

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
  if (time().now() < next_spawn_at_) return;
  next_spawn_at_ = time().now() + spawn_interval;
  spawn(vehicle_prototypes, live_vehicles, max_vehicles);
  spawn(people_prototypes, live_people, max_people);
}

void TrafficManager::spawn(const std::vector<Ref<Object>>& prototypes, std::int32_t& live,
                           std::int32_t max) {
  if (live >= max || prototypes.empty() || spawn_points.empty()) return;
  Random& random = world().random();
  const Object& prototype = *prototypes[random.range(0, static_cast<int>(prototypes.size()))];
  const Object& point = *spawn_points[random.range(0, static_cast<int>(spawn_points.size()))];
  world().clone(prototype, point.position(), point.rotation()).set_active(true);
  ++live;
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
      .field("spawn_interval", &TrafficManager::spawn_interval);
}

}  // namespace velmaro
