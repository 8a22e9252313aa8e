// What sound costs: the City's audio frame on the game's thread (the cues looking at the world
// and the mixer placing and limiting its voices), and on the audio thread one block of each
// loop the game generates.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "app/headless_game.h"
#include "bench/bench_game_options.h"
#include "platform/audio/clips.h"
#include "platform/audio/soundscape.h"
#include "platform/engine/log.h"
#include "platform/packages/vehicle.h"

namespace velmaro {
namespace {

// Driving the sedan through the City, so its engine, the traffic, the fountain and the hum
// all sound; one iteration is the sound of one frame.
void BM_CityAudioFrame(benchmark::State& state) {
  LogCapture quiet;
  GameOptions options = bench_game_options("audio");
  options.first_scene = "City";
  {
    HeadlessGame game(options);
    if (!game.start()) {
      state.SkipWithError("the City scene does not load");
      return;
    }
    game.run_frames(120);
    Object* sedan = game.world().find_object("Sedan");
    if (!sedan) {
      state.SkipWithError("the City has no sedan");
      return;
    }
    sedan->get<Vehicle>().enter();
    game.input().hold("w");
    game.run_frames(60);
    for (auto _ : state) game.mix_sound();
    state.counters["voices"] = static_cast<double>(game.soundscape().playing().size());
  }
  std::filesystem::remove_all(options.data_dir);
}
BENCHMARK(BM_CityAudioFrame)->Unit(benchmark::kMicrosecond);

// One block of 1024 samples (23 ms at 44.1 kHz), as the mixer asks for it.
void BM_LoopBlock(benchmark::State& state, const char* name) {
  auto loop = audio::make_loop(name, 44100);
  loop->set_pitch(1.5f);
  std::vector<float> block(1024);
  for (auto _ : state) {
    loop->render(block.data(), 1024);
    benchmark::DoNotOptimize(block.data());
  }
}
BENCHMARK_CAPTURE(BM_LoopBlock, engine, "engine_sedan")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoopBlock, tyres, "tyres")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoopBlock, fountain, "fountain")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoopBlock, theme, "theme")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmaro
