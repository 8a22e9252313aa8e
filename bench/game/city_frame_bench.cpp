// One frame of the running city with everything in it, headless: game logic, packages and
// physics. The game logic's share (the hooks of the game's own component types) is reported
// apart, as microseconds a frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <set>

#include "app/headless_game.h"
#include "bench/bench_game_options.h"
#include "game/game_types.h"
#include "platform/engine/log.h"
#include "platform/engine/ui.h"
#include "platform/packages/package_types.h"

namespace velmaro {
namespace {

// The game's own types: everything registered but the engine's and the packages'.
std::set<std::string> game_type_names() {
  TypeRegistry all, platform;
  register_game_types(all);
  register_engine_types(platform);
  register_package_types(platform);
  std::set<std::string> names;
  for (const auto& name : all.names())
    if (!platform.find(name)) names.insert(name);
  return names;
}

class GameLogicTimer final : public World::HookTimer {
 public:
  explicit GameLogicTimer(std::set<std::string> game_types) : game_types_(std::move(game_types)) {}
  void add(const TypeInfo& type, std::chrono::steady_clock::duration spent) override {
    if (game_types_.count(type.name)) game_logic_ += spent;
  }
  double game_logic_seconds() const { return std::chrono::duration<double>(game_logic_).count(); }

 private:
  std::set<std::string> game_types_;
  std::chrono::steady_clock::duration game_logic_{};
};

void BM_CityFrame(benchmark::State& state) {
  LogCapture quiet;
  GameOptions options = bench_game_options("city");
  options.first_scene = "City";
  {
    HeadlessGame game(options);
    if (!game.start()) {
      state.SkipWithError("the City scene does not load");
      return;
    }
    game.run_frames(120);  // everything started, the first background loads done
    GameLogicTimer timer(game_type_names());
    game.world().set_hook_timer(&timer);
    for (auto _ : state) game.run_frame();
    game.world().set_hook_timer(nullptr);
    state.counters["game_logic_us"] =
        benchmark::Counter(timer.game_logic_seconds() * 1e6 / state.iterations());
    state.counters["objects"] = static_cast<double>(game.world().objects().size());
  }
  std::filesystem::remove_all(options.data_dir);
}

BENCHMARK(BM_CityFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmaro
