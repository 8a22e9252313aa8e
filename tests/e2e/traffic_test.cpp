#include <cmath>

#include <gtest/gtest.h>

#include "platform/engine/world.h"
#include "platform/packages/lane_follower.h"
#include "platform/packages/traffic_lane.h"
#include "platform/packages/traffic_manager.h"
#include "tests/e2e/playthrough.h"

namespace velmaro::testing {
namespace {

using Traffic = Playthrough;

// Every lane follower in the world, with where it should stand: on its lane, its collider on
// the lane's ground.
std::vector<Object*> followers(World& world) {
  std::vector<Object*> found;
  for (Object* o : world.objects())
    if (o->active() && o->find<LaneFollower>()) found.push_back(o);
  return found;
}

// The city with the most traffic the device tiers allow, for 30 seconds: every actor keeps to
// its lane and its ground, none comes closer to another than their half lengths together, and
// the spawner fills up to its limits without stacking anything on a spawn point.
TEST_F(Traffic, ThirtySecondsOfTrafficKeepToTheLanesAndNeverOverlap) {
  GameOptions options;
  options.root = VELMARO_SOURCE_DIR;
  options.data_dir = std::filesystem::current_path() / "e2e_scratch" / "Traffic";
  options.culture = "en_US";
  options.first_scene = "City";
  options.memory_mb = 8192;
  HeadlessGame game(options);
  ASSERT_TRUE(game.start());
  World& world = game.world();
  int moving_frames = 0;
  float farthest = 0.0f;
  std::map<std::uint64_t, vec3> first_seen;
  for (int frame = 0; frame < 30 * 60; ++frame) {
    game.run_frame();
    const auto actors = followers(world);
    for (std::size_t i = 0; i < actors.size(); ++i) {
      Object& a = *actors[i];
      const LaneFollower& follower = a.get<LaneFollower>();
      const auto state = follower.dump_state();
      if (state["lane"].is_null()) continue;  // made this frame: placed when it starts
      const TrafficLane& lane =
          world.find_object(state["lane"].get<std::string>())->get<TrafficLane>();
      float off_by = 0.0f;
      lane.distance_along(a.position() - vec3(0, follower.height(), 0), &off_by);
      ASSERT_LT(off_by, 0.01f) << a.name() << " left its lane at frame " << frame;
      moving_frames += follower.speed() > 0.5f;
      const auto [seen, fresh] = first_seen.emplace(a.id(), a.position());
      farthest = std::max(farthest, glm::length(a.position() - seen->second));
      for (std::size_t j = i + 1; j < actors.size(); ++j) {
        const Object& b = *actors[j];
        const float apart = glm::length(a.position() - b.position());
        ASSERT_GE(apart, follower.reach() + b.get<LaneFollower>().reach())
            << a.name() << " and " << b.name() << " overlap at frame " << frame;
      }
    }
  }
  const TrafficManager& manager = *TrafficManager::instance;
  EXPECT_EQ(manager.live_vehicles, manager.max_vehicles);
  EXPECT_GE(manager.live_people, 3);
  EXPECT_GT(moving_frames, 30 * 60);
  EXPECT_GT(farthest, 100.0f);  // the traffic drives, it does not stand
  std::filesystem::remove_all(options.data_dir);
}

}  // namespace
}  // namespace velmaro::testing
