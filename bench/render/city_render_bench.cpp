// The City drawn at 1280 x 720 offscreen (OpenGL ES 3.0 on whatever the machine offers, Mesa's
// software rasteriser on a machine without a GPU): one rendered frame instanced, the same
// frame with one draw call per primitive, and the whole game running with the main thread's
// time split into game logic, physics and render submission, at full and at lower render
// scales. Frames per second are counted with the GPU's work finished each frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/headless_game.h"
#include "platform/engine/log.h"
#include "platform/render/world_renderer.h"
#include "tests/render/gles_test_context.h"

namespace velmaro {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

double seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// Hook time in total and the part of it spent inside physics steps (trigger and collision
// hooks), so that physics can be told apart from the logic it calls.
class HookClock final : public World::HookTimer {
 public:
  void add(const TypeInfo&, Clock::duration spent) override {
    hooks += spent;
    if (in_step) hooks_in_steps += spent;
  }
  Clock::duration hooks{}, hooks_in_steps{};
  bool in_step = false;
};

class TimedSimulation final : public Simulation {
 public:
  TimedSimulation(Simulation& inner, HookClock& hooks) : inner_(inner), hooks_(hooks) {}
  void step(float s) override {
    hooks_.in_step = true;
    const auto started = Clock::now();
    inner_.step(s);
    spent += Clock::now() - started;
    hooks_.in_step = false;
  }
  Clock::duration spent{};

 private:
  Simulation& inner_;
  HookClock& hooks_;
};

struct CityScene {
  testing::GlesTestContext gl{kWidth, kHeight};
  GameOptions options;
  std::unique_ptr<HeadlessGame> game;
  std::unique_ptr<render::WorldRenderer> renderer;

  CityScene() {
    options.root = VELMARO_SOURCE_DIR;
    options.data_dir = std::filesystem::temp_directory_path() /
                       ("velmaro-bench-render-" + std::to_string(::getpid()));
    options.first_scene = "City";
    options.culture = "en_US";
    game = std::make_unique<HeadlessGame>(options);
    renderer = render::WorldRenderer::from_settings(game->services().settings());
  }
  ~CityScene() {
    renderer.reset();
    game.reset();
    std::filesystem::remove_all(options.data_dir);
  }
  bool start(float scale = 1.0f) {
    if (!game->start()) return false;
    game->run_frames(120);  // everything started, the first background loads done
    // The driver compiles shaders on their first use, and the scaled framebuffer is made on
    // the first scaled draw; that is start-up, not a frame.
    for (int i = 0; i < 3; ++i) renderer->draw(game->world(), kWidth, kHeight, scale);
    glFinish();
    return true;
  }
};

void report(benchmark::State& state, const render::FrameStats& stats) {
  state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draw_calls"] = stats.draw_calls;
  state.counters["objects_drawn"] = stats.objects_drawn;
  state.counters["primitives"] = stats.instances;
}

// Arg 1: instanced and batched by mesh and material; arg 0: one draw call per primitive.
void BM_CityRenderFrame(benchmark::State& state) {
  LogCapture quiet;
  CityScene city;
  if (!city.start()) return state.SkipWithError("the City scene does not load");
  city.renderer->set_instancing(state.range(0) == 1);
  render::FrameStats stats;
  for (auto _ : state) {
    stats = city.renderer->draw(city.game->world(), kWidth, kHeight);
    glFinish();
  }
  report(state, stats);
}
BENCHMARK(BM_CityRenderFrame)
    ->ArgName("instanced")
    ->Arg(1)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The whole game: one frame of logic and physics, then the frame drawn. Arg: the render scale
// in percent; below 100 the world is drawn smaller and stretched over the 1280 x 720 frame.
void BM_CityGameFrame(benchmark::State& state) {
  const float scale = float(state.range(0)) / 100.0f;
  LogCapture quiet;
  CityScene city;
  if (!city.start(scale)) return state.SkipWithError("the City scene does not load");
  World& world = city.game->world();
  HookClock hooks;
  Simulation* physics = world.simulation();
  if (!physics) return state.SkipWithError("the game has no physics");
  TimedSimulation timed(*physics, hooks);
  world.set_simulation(&timed);
  world.set_hook_timer(&hooks);
  Clock::duration frames{}, rendering{};
  render::FrameStats stats;
  for (auto _ : state) {
    const auto started = Clock::now();
    city.game->run_frame();
    const auto simulated = Clock::now();
    stats = city.renderer->draw(world, kWidth, kHeight, scale);
    glFinish();
    frames += simulated - started;
    rendering += Clock::now() - simulated;
  }
  world.set_hook_timer(nullptr);
  world.set_simulation(physics);
  const double n = double(state.iterations());
  const double physics_ms = seconds(timed.spent - hooks.hooks_in_steps) * 1e3 / n;
  state.counters["logic_ms"] = seconds(frames) * 1e3 / n - physics_ms;
  state.counters["physics_ms"] = physics_ms;
  state.counters["render_ms"] = seconds(rendering) * 1e3 / n;
  report(state, stats);
}
BENCHMARK(BM_CityGameFrame)
    ->ArgName("scale_percent")
    ->Arg(100)
    ->Arg(75)
    ->Arg(50)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmaro
