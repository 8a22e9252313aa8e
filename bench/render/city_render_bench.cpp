// The City drawn at 1280 x 720 offscreen (OpenGL ES 3.0 on whatever the machine offers, Mesa's
// software rasteriser on a machine without a GPU): one frame drawn three ways in turn (the
// renderer's own path, the naive path and the minimal path it is measured against), each
// drawing look (render scale, stretch filter, depth pre-pass) on its own, and the whole game
// running with the main thread's time split into game logic, physics and render submission
// at each quality level's look. Frames per second are counted with the GPU's work finished
// each frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/headless_game.h"
#include "bench/bench_game_options.h"
#include "bench/render/minimal_path.h"
#include "platform/engine/log.h"
#include "platform/packages/vehicle.h"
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

double median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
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
    options = bench_game_options("render");
    options.first_scene = "City";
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
  // In the sedan, a second and a half along the street at full throttle, the camera behind.
  bool drive() {
    Object* sedan = game->world().find_object("Sedan");
    if (!sedan || !sedan->find<Vehicle>()) return false;
    if (!game->world().call_operation(sedan->get<Vehicle>(), "enter")) return false;
    game->input().hold("w");
    game->run_frames(90);
    game->input().release("w");
    game->run_frames(10);
    return true;
  }
  // The look of quality level `index` of config/device.json.
  render::LevelLook level_look(int index) const {
    return render::level_looks(renderer->settings(),
                               game->device().quality_level_names())[std::size_t(index)];
  }
  int top_level() const { return int(game->device().quality_level_names().size()) - 1; }
};

void report(benchmark::State& state, const render::FrameStats& stats) {
  state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draw_calls"] = stats.draw_calls;
  state.counters["objects_drawn"] = stats.objects_drawn;
  state.counters["primitives"] = stats.instances;
}

// The same frame three ways, one after another each iteration, so that the load of the
// machine falls on all three alike: the renderer's own path at the top quality level's look
// (render scale 1), the naive path (one draw call per primitive, nothing culled or sorted,
// every surface textured, no pre-pass) and the minimal path (bench/render/minimal_path.h).
// Each one's figures are medians over the iterations. Arg: 0 on foot from the start point,
// 1 driving the sedan.
void BM_CityFrameThreeWays(benchmark::State& state) {
  LogCapture quiet;
  CityScene city;
  if (!city.start()) return state.SkipWithError("the City scene does not load");
  if (state.range(0) == 1 && !city.drive()) return state.SkipWithError("the sedan does not drive");
  const render::LevelLook look = city.level_look(city.top_level());
  bench::MinimalPath minimal(city.renderer->settings());
  render::WorldRenderer& renderer = *city.renderer;
  const World& world = city.game->world();
  const auto geometry = renderer.visible_geometry(world, kWidth, kHeight);
  std::array<int, 3> draws{};
  render::FrameStats game_stats;
  // 0: the renderer's path, 1: naive, 2: minimal.
  auto draw = [&](int path) {
    if (path == 2) {
      draws[2] = minimal.draw(renderer.visible_geometry(world, kWidth, kHeight), kWidth, kHeight);
      return;
    }
    renderer.set_naive(path == 1);
    const render::FrameStats stats = renderer.draw(world, kWidth, kHeight, look);
    renderer.set_naive(false);
    draws[std::size_t(path)] = stats.draw_calls;
    if (path == 0) game_stats = stats;
  };
  for (int path = 0; path < 3; ++path) draw(path);  // programs compiled on first use
  glFinish();
  std::array<std::vector<double>, 3> ms;
  int turn = 0;
  for (auto _ : state) {
    // Each iteration starts with the next path, so that none always follows the same one.
    for (int k = 0; k < 3; ++k) {
      const int path = (turn + k) % 3;
      const auto started = Clock::now();
      draw(path);
      glFinish();
      ms[std::size_t(path)].push_back(seconds(Clock::now() - started) * 1e3);
    }
    ++turn;
  }
  const double game = median(ms[0]), naive = median(ms[1]), limit = median(ms[2]);
  state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  state.counters["game_ms"] = game;
  state.counters["naive_ms"] = naive;
  state.counters["minimal_ms"] = limit;
  state.counters["game_fps"] = 1e3 / game;
  state.counters["naive_fps"] = 1e3 / naive;
  state.counters["minimal_fps"] = 1e3 / limit;
  state.counters["game_draws"] = draws[0];
  state.counters["naive_draws"] = draws[1];
  state.counters["minimal_draws"] = draws[2];
  state.counters["game_over_minimal"] = game / limit;  // frame time: 1 is the limit
  state.counters["naive_over_game"] = naive / game;    // how many times faster than naive
  state.counters["primitives"] = double(geometry.instances.size());
  state.counters["objects_culled"] = game_stats.objects_culled;
}
BENCHMARK(BM_CityFrameThreeWays)
    ->ArgName("driving")
    ->Arg(0)
    ->Arg(1)
    ->MinTime(3.0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Looks drawn in turn, one after another each iteration so that the machine's load falls on
// all alike; each one's median frame time in milliseconds, under its own counter name.
void draw_looks_in_turn(benchmark::State& state, CityScene& city,
                        const std::vector<std::pair<std::string, render::LevelLook>>& looks) {
  const World& world = city.game->world();
  for (const auto& [name, look] : looks)
    for (int i = 0; i < 3; ++i) city.renderer->draw(world, kWidth, kHeight, look);
  glFinish();
  std::vector<std::vector<double>> ms(looks.size());
  std::size_t turn = 0;
  for (auto _ : state) {
    for (std::size_t k = 0; k < looks.size(); ++k) {
      const std::size_t at = (turn + k) % looks.size();
      const auto started = Clock::now();
      city.renderer->draw(world, kWidth, kHeight, looks[at].second);
      glFinish();
      ms[at].push_back(seconds(Clock::now() - started) * 1e3);
    }
    ++turn;
  }
  state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  for (std::size_t k = 0; k < looks.size(); ++k) state.counters[looks[k].first] = median(ms[k]);
}

// The top level's look at render scales 100%, 75% and 50% (nearest stretch, pre-pass), in turn.
// Arg: 0 on foot from the start point, 1 driving the sedan.
void BM_CityRenderScales(benchmark::State& state) {
  LogCapture quiet;
  CityScene city;
  if (!city.start()) return state.SkipWithError("the City scene does not load");
  if (state.range(0) == 1 && !city.drive()) return state.SkipWithError("the sedan does not drive");
  std::vector<std::pair<std::string, render::LevelLook>> looks;
  for (const int percent : {100, 75, 50}) {
    render::LevelLook look = city.level_look(city.top_level());
    look.render_scale = float(percent) / 100.0f;
    look.stretch = render::StretchFilter::nearest;
    looks.emplace_back("scale" + std::to_string(percent) + "_ms", look);
  }
  draw_looks_in_turn(state, city, looks);
}
BENCHMARK(BM_CityRenderScales)
    ->ArgName("driving")
    ->Arg(0)
    ->Arg(1)
    ->MinTime(3.0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// A quality level's look without and with 4 samples a pixel, in turn, on foot; for choosing
// the levels that afford multisampling. Arg: the level.
void BM_CityMsaa(benchmark::State& state) {
  LogCapture quiet;
  CityScene city;
  if (!city.start()) return state.SkipWithError("the City scene does not load");
  render::LevelLook off = city.level_look(int(state.range(0)));
  off.msaa = 1;
  render::LevelLook on = off;
  on.msaa = 4;
  draw_looks_in_turn(state, city, {{"off_ms", off}, {"msaa4_ms", on}});
  state.counters["msaa4_over_off"] = state.counters["msaa4_ms"] / state.counters["off_ms"];
}
BENCHMARK(BM_CityMsaa)
    ->ArgName("level")
    ->DenseRange(0, 5)
    ->MinTime(2.0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// One drawing look alone, on foot: args render scale in percent, stretch filter (0 nearest,
// 1 linear) and depth pre-pass (0 off, 1 on); for choosing each quality level's look.
void BM_CityDrawLook(benchmark::State& state) {
  LogCapture quiet;
  CityScene city;
  const render::LevelLook look{.render_scale = float(state.range(0)) / 100.0f,
                               .stretch = state.range(1) == 1 ? render::StretchFilter::linear
                                                              : render::StretchFilter::nearest,
                               .depth_prepass = state.range(2) == 1};
  if (!city.start(look.render_scale)) return state.SkipWithError("the City scene does not load");
  for (int i = 0; i < 3; ++i) city.renderer->draw(city.game->world(), kWidth, kHeight, look);
  glFinish();
  render::FrameStats stats;
  for (auto _ : state) {
    stats = city.renderer->draw(city.game->world(), kWidth, kHeight, look);
    glFinish();
  }
  report(state, stats);
}
BENCHMARK(BM_CityDrawLook)
    ->ArgNames({"scale_percent", "linear", "prepass"})
    ->ArgsProduct({{100, 75, 50}, {0, 1}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The whole game: one frame of logic and physics, then the frame drawn. Arg: the quality
// level, whose look (config/render.json) the frame is drawn with; below a render scale of 1
// the world is drawn smaller and stretched over the 1280 x 720 frame.
void BM_CityGameFrame(benchmark::State& state) {
  LogCapture quiet;
  CityScene city;
  const render::LevelLook look = city.level_look(int(state.range(0)));
  if (!city.start(look.render_scale)) return state.SkipWithError("the City scene does not load");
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
    stats = city.renderer->draw(world, kWidth, kHeight, look);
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
  state.counters["render_scale"] = look.render_scale;
  report(state, stats);
}
BENCHMARK(BM_CityGameFrame)
    ->ArgName("level")
    ->DenseRange(0, 5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmaro
