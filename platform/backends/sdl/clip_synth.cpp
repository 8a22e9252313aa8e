/*
 * Builds sound clips as signed 16-bit samples by adding decaying sine notes into one buffer. The
 * clip's name chooses a list of notes, and the mixer sizes the buffer to the latest end among
 * them.
 */
#include "platform/backends/sdl/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmaro {
namespace {

struct Note {
  double start;      // seconds
  double length;     // seconds
  double frequency;  // Hz
  double loudness;   // 0..1
};

// Sine tones with a quick attack and an exponential decay, each a bell-like blip.
std::vector<std::int16_t> render(const std::vector<Note>& notes, int rate) {
  double end = 0;
  for (const Note& n : notes) end = std::max(end, n.start + n.length);
  // The extra sample keeps the buffer non-empty even for an empty list: 0.05 s at 48000 Hz gives
  // 2401 samples.
  std::vector<std::int16_t> samples(static_cast<std::size_t>(end * rate) + 1);
  for (const Note& n : notes) {
    const auto first = static_cast<std::size_t>(n.start * rate);
    const auto count = static_cast<std::size_t>(n.length * rate);
    for (std::size_t i = 0; i < count && first + i < samples.size(); ++i) {
      const double t = static_cast<double>(i) / rate;
      const double attack = std::min(1.0, t / 0.004);
      // At the note's end this is e^-6, about 0.0025, whatever the length, so cutting the tone
      // there leaves almost no step.
      const double decay = std::exp(-t * 6.0 / n.length);
      const double tone = std::sin(2 * std::numbers::pi * n.frequency * t) +
                          0.3 * std::sin(4 * std::numbers::pi * n.frequency * t);
      // Adds to what earlier notes left, since notes may overlap: those of "coins" share 0.07 to
      // 0.12 s. The clamp comes before the cast because an out-of-range conversion is undefined.
      const double value = samples[first + i] + 32767.0 * 0.45 * n.loudness * attack * decay * tone;
      samples[first + i] = static_cast<std::int16_t>(std::clamp(value, -32767.0, 32767.0));
    }
  }
  return samples;
}

}  // namespace

std::vector<std::int16_t> synthesize_clip(std::string_view name, int sample_rate) {
  if (name == "coins")
    return render({{0.0, 0.12, 987.8, 0.8}, {0.07, 0.30, 1318.5, 0.8}}, sample_rate);
  if (name == "purchase")
    return render({{0.0, 0.18, 523.3, 0.7}, {0.09, 0.18, 659.3, 0.7}, {0.18, 0.45, 784.0, 0.8}},
                  sample_rate);
  return render({{0.0, 0.05, 880.0, 0.4}}, sample_rate);
}

}  // namespace velmaro
