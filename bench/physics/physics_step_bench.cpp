// One physics step in a city-like scene: n still trigger volumes (1 x 1 x 1 boxes, 4 units
// apart on a square grid) and 100 moving bodies, half kinematic and half dynamic, crossing
// the grid at 10 units per second. The grid grows with n so the number of volumes a body
// meets per step stays the same; what grows is only what the world has to skip over.
// Kinematic movers are placed a step further each step; dynamic ones move by their own
// velocity. A mover past the grid's far edge jumps back across it by the grid's width.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/physics_world.h"

namespace velmaro::physics {
namespace {

constexpr float kStep = 0.02f;
constexpr float kSpacing = 4.0f;
constexpr float kSpeed = 10.0f;
constexpr int kMovers = 100;
// How far a mover's average speed may drift from kSpeed before the run counts as broken.
constexpr float kSpeedTolerance = 0.01f;

struct Mover {
  BodyId body;
  bool kinematic = false;
  float last_x = 0.0f;
  double travelled = 0.0;  // along x, not counting the jumps back across the grid
};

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
      BodyDesc desc;
      desc.kind = i % 2 == 0 ? BodyKind::kinematic : BodyKind::dynamic;
      desc.mass = 1.0f;
      desc.gravity = false;
      float lane = (i % side) * kSpacing;
      // Spread along the lanes so that the movers do not all reach a volume on the same step.
      desc.pose.position = {std::fmod(static_cast<float>(i) * 7.31f, extent), 0.0f, lane};
      desc.linear_velocity = {kSpeed, 0.0f, 0.0f};
      desc.colliders.push_back({SphereShape{0.5f}, {}, {}, false, 0, UserId(i + 1)});
      Mover mover{world.add_body(desc), desc.kind == BodyKind::kinematic};
      mover.last_x = desc.pose.position.x;
      movers.push_back(mover);
    }
  }

  void advance() {
    for (Mover& mover : movers) {
      Pose pose = world.pose(mover.body);
      mover.travelled += pose.position.x - mover.last_x;
      if (pose.position.x > extent) {
        pose.position.x -= extent;
        if (!mover.kinematic) world.set_pose(mover.body, pose);
      }
      if (mover.kinematic) {
        world.set_pose(mover.body,
                       {pose.position + glm::vec3{kSpeed * kStep, 0.0f, 0.0f}, pose.rotation});
      }
      mover.last_x = pose.position.x;
    }
    world.step(kStep);
    ++steps;
  }

  // Empty when every mover kept 10 units per second; otherwise which one did not.
  std::string check_motion() const {
    const double expected = double{kSpeed} * kStep * static_cast<double>(steps);
    for (std::size_t i = 0; i < movers.size(); ++i) {
      const Mover& mover = movers[i];
      double travelled = mover.travelled + world.pose(mover.body).position.x - mover.last_x;
      if (std::abs(travelled - expected) > kSpeedTolerance * expected)
        return "mover " + std::to_string(i) + (mover.kinematic ? " (kinematic)" : " (dynamic)") +
               " travelled " + std::to_string(travelled) + " instead of " +
               std::to_string(expected);
    }
    return {};
  }

  PhysicsWorld world;
  std::vector<Mover> movers;
  float extent = 0.0f;
  long steps = 0;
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
  if (const std::string fault = scene.check_motion(); !fault.empty()) {
    state.SkipWithError(fault.c_str());
    return;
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
