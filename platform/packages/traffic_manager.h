// The traffic manager: how many traffic vehicles and people live and may live, where traffic
// distances are measured from, and the spawner that keeps the streets filled.
//
// Start routine: the steps others put first run in the order they end up in (the traffic
// tier, which sets the maxima, is meant to be the first), then the manager's own: point
// `player` at the follow camera's object, then register as the scene's manager in `instance`.
// A step that throws ends the whole routine; without a follow camera the manager therefore
// never registers.
//
// Spawner, every frame after the start: once each `spawn_interval` game seconds it clones one
// vehicle prototype while `live_vehicles` is below `max_vehicles` and one person prototype
// while `live_people` is below `max_people`, at a spawn point's pose, and counts it live.
// Prototypes and spawn points are picked with the world's seeded random source, so a run
// repeats exactly. Prototypes may be kept inactive in the scene; every clone is switched on.
// A spawn point is taken while a lane follower, a vehicle or the on-foot character ("Player")
// stands within `spawn_clearance` of it: the pick then waits, and is made the first frame the
// point is free, so that nothing spawns inside another actor.
// Others (respawners, despawners) lower and raise the live counts as traffic leaves and comes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"

namespace velmaro {

class TrafficManager : public Component {
 public:
  // The scene's traffic manager, set by the last one that started; empty once it is gone.
  static inline Ref<TrafficManager> instance;

  Ref<Object> player;  // traffic distances are measured from this object's position
  std::int32_t max_vehicles = 0;
  std::int32_t max_people = 0;
  std::vector<Ref<Object>> vehicle_prototypes;
  std::vector<Ref<Object>> people_prototypes;
  std::vector<Ref<Object>> spawn_points;
  float spawn_interval = 1.0f;   // game seconds between two spawns of one kind
  float spawn_clearance = 8.0f;  // world units, on the ground plane

  std::int32_t live_vehicles = 0;  // runtime counts, not editor data
  std::int32_t live_people = 0;

  TrafficManager() = default;
  // A copy takes the editor fields; start steps and live counts stay with the original.
  TrafficManager(const TrafficManager& other);

  // Runs `step` before every step added so far and before the manager's own. Add steps before
  // the manager starts (when objects are created); capture handles (Ref), not raw pointers.
  void add_start_step_first(std::function<void()> step);

  void on_start() override;
  void on_frame() override;
  nlohmann::json dump_state() const override;
  static void describe(TypeBuilder<TrafficManager>& type);

 private:
  void follow_the_camera();
  struct Pick {
    Ref<Object> prototype;
    Ref<Object> point;
  };
  // Picks a prototype and a spawn point when `live` is below `max` and nothing waits.
  void pick(const std::vector<Ref<Object>>& prototypes, std::int32_t live, std::int32_t max,
            std::optional<Pick>& waiting);
  // Clones the waiting pick and counts it, once its point is free.
  void spawn(std::optional<Pick>& waiting, std::int32_t& live);
  bool taken(const Object& point) const;

  std::vector<std::function<void()>> start_steps_;
  double next_spawn_at_ = 0.0;  // game seconds
  std::optional<Pick> waiting_vehicle_;
  std::optional<Pick> waiting_person_;
};

}  // namespace velmaro
