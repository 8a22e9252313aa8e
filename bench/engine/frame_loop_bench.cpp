// The engine's own cost per frame: 1,000 objects with three components whose per-frame hooks
// do nothing, then the same with a pending deferred call and a waiting routine on each.
#include <benchmark/benchmark.h>

#include "platform/engine/world.h"

namespace velmaro {
namespace {

class Idle : public Component {
 public:
  void on_frame() override {}
  void Later() {}
  Routine wait_long() { co_await wait_seconds(1.0e9f); }
  static void describe(TypeBuilder<Idle>& type) { type.operation("Later", &Idle::Later); }
};
class IdleB : public Idle {};
class IdleC : public Idle {};

const TypeRegistry& bench_types() {
  static TypeRegistry registry = [] {
    TypeRegistry r;
    r.add<Idle>("Idle");
    r.add<IdleB>("IdleB");
    r.add<IdleC>("IdleC");
    return r;
  }();
  return registry;
}

constexpr int kObjects = 1000;
constexpr int kComponentsPerObject = 3;

void run_frames(benchmark::State& state, bool with_pending_work) {
  Services services;
  World world(bench_types(), services);
  for (int i = 0; i < kObjects; ++i) {
    Object& object = world.create_object("object");
    auto& a = world.add<Idle>(object);
    world.add<IdleB>(object);
    world.add<IdleC>(object);
    if (with_pending_work) {
      a.call_later("Later", 1.0e9f);
      a.start_routine(a.wait_long());
    }
  }
  world.run_frame(1.0f / 60);  // starts everything
  for (auto _ : state) world.run_frame(1.0f / 60);
  // Seconds per component per frame; printed with an SI prefix ("3.8n" is 3.8 ns).
  state.counters["per_component"] = benchmark::Counter(
      kObjects * kComponentsPerObject,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FrameLoop(benchmark::State& state) {
  run_frames(state, false);
}
void BM_FrameLoopWithPendingWork(benchmark::State& state) {
  run_frames(state, true);
}

BENCHMARK(BM_FrameLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameLoopWithPendingWork)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmaro
