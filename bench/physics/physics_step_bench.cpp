// One physics step in a city-like scene: n still trigger volumes (1 x 1 x 1 boxes, 4 units
// apart on a square grid) and 100 moving bodies, half kinematic and half dynamic, crossing
// the grid at 10 units per second. The grid grows with n so the number of volumes a body
// meets per step stays the same; what grows is only what the world has to skip over.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/physics/physics_world.h"

namespace velmaro::physics {
namespace {

constexpr float kStep = 0.02f;
constexpr float kSpacing = 4.0f;
constexpr float kSpeed = 10.0f;
constexpr int kMovers = 100;

struct Scene {
  explicit Scene(int volumes) : world(PhysicsConfig{}) {
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(volumes))));
    extent = side * kSpacing;
    for (int i = 0; i < volumes; ++i) {
      BodyDesc volume;
      volume.pose.position = {(i % side) * kSpacing, 0.0f, (i / side) * kSpacing};
      volume.colliders.push_back({BoxShape{{1, 1, 1}}, {}, {}, true, 0, UserId(i + 1000)});
      world.add_body(volume);
    }
    for (int i = 0; i < kMovers; ++i) {
      BodyDesc mover;
      mover.kind = i % 2 == 0 ? BodyKind::kinematic : BodyKind::dynamic;
      mover.mass = 1.0f;
      mover.gravity = false;
      float lane = (i % side) * kSpacing;
      // Spread along the lanes so that the movers do not all reach a volume on the same step.
      mover.pose.position = {std::fmod(static_cast<float>(i) * 7.31f, extent), 0.0f, lane};
      mover.linear_velocity = {kSpeed, 0.0f, 0.0f};
      mover.colliders.push_back({SphereShape{0.5f}, {}, {}, false, 0, UserId(i + 1)});
      movers.push_back(world.add_body(mover));
    }
  }

  void advance() {
    for (BodyId mover : movers) {
      Pose pose = world.pose(mover);
      bool kinematic = mover.value % 2 == 0;
      if (pose.position.x > extent) {
        pose.position.x = 0.0f;
      } else if (!kinematic) {
        continue;
      }
      if (kinematic) pose.position.x += kSpeed * kStep;
      world.set_pose(mover, pose);
    }
    world.step(kStep);
  }

  PhysicsWorld world;
  std::vector<BodyId> movers;
  float extent = 0.0f;
};

void BM_PhysicsStepWithStaticTriggers(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  // The first steps move the fresh static volumes into the broadphase's tree of still boxes.
  for (int i = 0; i < 10; ++i) scene.advance();
  std::size_t events = 0;
  for (auto _ : state) {
    scene.advance();
    events += scene.world.trigger_events().size();
  }
  state.counters["trigger_events_per_step"] =
      benchmark::Counter(static_cast<double>(events), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_PhysicsStepWithStaticTriggers)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace velmaro::physics
