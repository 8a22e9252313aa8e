// The game's sounds, all made in code: one-shot clips rendered into samples when first heard,
// and loops generated sample by sample as they play, so a loop's pitch can follow a vehicle's
// speed without a recording to stretch.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmaro::audio {

// --- One-shots ---
// Whether `name` is a one-shot clip, and how long it plays at its own pitch, in seconds.
bool is_one_shot(std::string_view name);
float one_shot_seconds(std::string_view name);
// Mono samples in -1..1; `pitch` raises (and shortens) it. An unknown name gives a short click.
std::vector<float> render_one_shot(std::string_view name, int rate, float pitch = 1.0f);

// --- Loops ---
// A loop's samples come one block at a time on the audio thread; its pitch may be set from
// another thread at any time and takes effect at the next block.
class LoopGenerator {
 public:
  virtual ~LoopGenerator() = default;
  void set_pitch(float pitch) { pitch_.store(pitch, std::memory_order_relaxed); }
  float pitch() const { return pitch_.load(std::memory_order_relaxed); }
  // Writes `count` mono samples in -1..1.
  virtual void render(float* out, int count) = 0;

 private:
  std::atomic<float> pitch_{1.0f};
};

bool is_loop(std::string_view name);
// Null for a name that is no loop.
std::unique_ptr<LoopGenerator> make_loop(std::string_view name, int rate);

// Every clip's name, one-shots first.
std::vector<std::string> clip_names();

// Samples in -1..1 as 16-bit, clipped.
std::int16_t to_sample16(float value);

}  // namespace velmaro::audio
