// Loading a scene in process: reading its file, checking it and building its objects, with
// the game's types and physics. A 1,000-object scene of trigger boxes, and the City. Each
// load is timed alone; unloading it again is not timed.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/headless_game.h"
#include "bench/bench_game_options.h"
#include "platform/engine/log.h"
#include "platform/engine/scenes.h"

namespace velmaro {
namespace {

namespace fs = std::filesystem;

constexpr int kTriggerBoxes = 1000;
constexpr float kTriggerSpacing = 4.0f;

// A scene of still trigger boxes on a square grid, one object a line as the game's scene
// files are written.
std::string trigger_box_scene(int count) {
  const int side = 32;
  std::string text = "{\n  \"objects\": [\n";
  for (int i = 0; i < count; ++i) {
    const nlohmann::json object = {
        {"id", "box" + std::to_string(i)},
        {"name", "TriggerBox"},
        {"position", {(i % side) * kTriggerSpacing, 0.0f, (i / side) * kTriggerSpacing}},
        {"colliders", {{{"shape", "box"}, {"size", {1, 1, 1}}, {"trigger", true}}}}};
    text += "    " + object.dump() + (i + 1 < count ? ",\n" : "\n");
  }
  return text + "  ]\n}\n";
}

struct BenchGame {
  explicit BenchGame(const std::string& tag, std::optional<fs::path> scene_dir = std::nullopt) {
    options = bench_game_options(tag);
    options.scene_dir = std::move(scene_dir);
    game.emplace(options);
  }
  ~BenchGame() {
    game.reset();
    fs::remove_all(options.data_dir);
  }
  GameOptions options;
  std::optional<HeadlessGame> game;
};

// Loads `name` on every iteration and unloads it again between them. The first load, before
// the timed ones, lets the scene's long-lived objects settle, as when the game returns to it.
void load_repeatedly(benchmark::State& state, Game& game, const std::string& name,
                     std::size_t expected_objects) {
  Scenes& scenes = game.world().scenes();
  auto load = [&] {
    SceneData data = read_scene(scenes.root(), name, game.world().types());
    scenes.add_scene(data);
    return data.objects.size();
  };
  auto unload = [&] {
    scenes.unload(name);
    game.run_frame();  // frees what the unload destroyed
  };
  try {
    if (load() != expected_objects) {
      state.SkipWithError(("scene \"" + name + "\" has an unexpected number of objects").c_str());
      return;
    }
  } catch (const SceneError& error) {
    state.SkipWithError(error.what());
    return;
  }
  unload();
  const std::size_t objects_before = game.world().objects().size();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    load();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    if (!scenes.is_loaded(name)) {
      state.SkipWithError(("scene \"" + name + "\" did not load").c_str());
      return;
    }
    unload();
  }
  if (game.world().objects().size() != objects_before)
    state.SkipWithError(("unloading scene \"" + name + "\" left objects behind").c_str());
  state.counters["objects"] = static_cast<double>(expected_objects);
}

void BM_SceneLoadTriggerBoxes(benchmark::State& state) {
  LogCapture quiet;
  const fs::path dir =
      fs::temp_directory_path() / ("velmaro-bench-scenes-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "TriggerBoxes.json") << trigger_box_scene(kTriggerBoxes);
  {
    BenchGame bench("trigger-boxes", dir);
    load_repeatedly(state, *bench.game, "TriggerBoxes", kTriggerBoxes);
  }
  fs::remove_all(dir);
}

void BM_SceneLoadCity(benchmark::State& state) {
  LogCapture quiet;
  BenchGame bench("city-load");
  const std::string file = std::string(VELMARO_SOURCE_DIR) + "/scenes/City.json";
  std::ifstream in(file);
  const auto objects = nlohmann::json::parse(in)["objects"].size();
  load_repeatedly(state, *bench.game, "City", objects);
}

BENCHMARK(BM_SceneLoadTriggerBoxes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneLoadCity)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmaro
