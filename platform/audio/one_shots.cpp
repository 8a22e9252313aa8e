/*
 * Renders the short sound effects from arithmetic alone. A table gives each clip its name, its
 * length and a Draw that adds layers of damped sines and filtered noise into a zeroed buffer.
 * render_one_shot looks the clip up, sizes the buffer, runs the Draw and lowers the result if it
 * is too loud; the name and length queries read the same table, so they agree with what is
 * rendered. Noise sources are made afresh with fixed seeds inside each draw, so no state passes
 * from one rendering to the next.
 */
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/audio/clips.h"
#include "platform/audio/synth_kit.h"

namespace velmaro::audio {
namespace {

constexpr float kPeak = 0.9f;  // the loudest a one-shot's sample may be

// A clip is drawn into `out`, which already holds its length in samples at `rate`.
using Draw = std::function<void(std::vector<float>& out, float rate)>;

struct Recipe {
  const char* name;
  float seconds;
  Draw draw;
};

float at(std::size_t i, float rate) {
  return static_cast<float>(i) / rate;
}

struct Note {
  float start;      // seconds
  float length;     // seconds
  float frequency;  // Hz
  float loudness;   // 0..1
};

// Sine tones with a quick attack and an exponential decay, each a bell-like blip.
Draw bells(std::vector<Note> notes) {
  // The notes are copied into the lambda because the Draw stays in the static table long after the
  // argument is gone.
  return [notes](std::vector<float>& out, float rate) {
    for (const Note& n : notes)
      for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = at(i, rate) - n.start;
        if (t < 0 || t > n.length) continue;
        const float tone =
            std::sin(kTau * n.frequency * t) + 0.3f * std::sin(2 * kTau * n.frequency * t);
        out[i] += 0.45f * n.loudness * strike(t, 0, 0.004f, n.length) * tone;
      }
  };
}

// A damped sine: a knock of wood, a hoof on stone.
void knock(std::vector<float>& out, float rate, float start, float hz, float decay, float level) {
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = at(i, rate) - start;
    if (t < 0) continue;
    out[i] += level * strike(t, 0, 0.001f, decay) * std::sin(kTau * hz * t);
  }
}

// Noise through a band-pass whose centre moves from `from_hz` to `to_hz` over the clip, shaped
// by `envelope(t)`.
// A low blow whose pitch falls from `hz` by `fall` hertz a second: a body landing or a hit.
void falling_thud(std::vector<float>& out, float rate, float hz, float fall, float decay,
                  float level) {
  // The pitch is the slope of the phase, hz - 2 * fall * t: with 60 and 20 it starts at 60 Hz and
  // has come down to 50 Hz after 0.25 seconds.
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = at(i, rate);
    out[i] += level * strike(t, 0, 0.002f, decay) * std::sin(kTau * (hz * t - fall * t * t));
  }
}

// Calls `envelope` once per sample in time order, which lets an envelope keep state between calls,
// as the one for "scrape" does.
void band_noise(std::vector<float>& out, float rate, float from_hz, float to_hz, float damping,
                float level, const std::function<float(float)>& envelope, std::uint32_t seed) {
  Noise noise(seed);
  StateVariable filter;
  const float length = at(out.size(), rate);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = at(i, rate);
    filter.set(from_hz + (to_hz - from_hz) * t / length, damping, rate);
    filter.run(noise.next());
    out[i] += level * envelope(t) * filter.band();
  }
}

// Two layers starting at once: a hiss whose centre sinks to 70% and a shorter knock under it.
// "step_street" glides from 1800 to 1260 Hz, with a decay of 0.04 for the knock against 0.05.
void step(std::vector<float>& out, float rate, float hiss_hz, float thump_hz, float hiss,
          float decay, std::uint32_t seed) {
  band_noise(
      out, rate, hiss_hz, hiss_hz * 0.7f, 1.4f, hiss,
      [decay](float t) { return strike(t, 0, 0.003f, decay); }, seed);
  knock(out, rate, 0, thump_hz, decay * 0.8f, 0.5f);
}

// Built on the first call and unchanged after, so pointers into it stay good. "click" must stay in
// the table, since unknown names fall back to it without a null check.
const std::vector<Recipe>& recipes() {
  // A bells clip lasts until its last note ends: "coins" is 0.07 + 0.30 = 0.37 seconds long. A
  // shorter length would cut the tail off.
  static const std::vector<Recipe> all = {
      {"coins", 0.37f, bells({{0.0f, 0.12f, 987.8f, 0.8f}, {0.07f, 0.30f, 1318.5f, 0.8f}})},
      {"purchase", 0.63f,
       bells({{0.0f, 0.18f, 523.3f, 0.7f},
              {0.09f, 0.18f, 659.3f, 0.7f},
              {0.18f, 0.45f, 784.0f, 0.8f}})},
      {"click", 0.05f, bells({{0.0f, 0.05f, 880.0f, 0.4f}})},
      {"ui_press", 0.06f,
       [](std::vector<float>& out, float rate) {
         knock(out, rate, 0, 1400, 0.04f, 0.5f);
         band_noise(
             out, rate, 4000, 4000, 1.0f, 0.6f,
             [](float t) { return strike(t, 0, 0.0005f, 0.006f); }, 7);
       }},
      {"ui_hover", 0.04f,
       [](std::vector<float>& out, float rate) { knock(out, rate, 0, 2400, 0.03f, 0.18f); }},
      {"ad_open", 0.32f, bells({{0.0f, 0.14f, 659.3f, 0.5f}, {0.09f, 0.23f, 987.8f, 0.5f}})},
      {"ad_close", 0.32f, bells({{0.0f, 0.14f, 880.0f, 0.5f}, {0.09f, 0.23f, 587.3f, 0.5f}})},
      {"step_street", 0.09f,
       [](std::vector<float>& out, float rate) { step(out, rate, 1800, 110, 0.9f, 0.05f, 11); }},
      {"step_grass", 0.15f,
       [](std::vector<float>& out, float rate) {
         band_noise(
             out, rate, 2600, 1600, 1.8f, 0.7f, [](float t) { return strike(t, 0, 0.015f, 0.12f); },
             12);
       }},
      {"step_floor", 0.1f,
       [](std::vector<float>& out, float rate) {
         knock(out, rate, 0, 230, 0.07f, 0.6f);
         knock(out, rate, 0, 690, 0.03f, 0.25f);
         band_noise(
             out, rate, 3000, 3000, 1.0f, 0.5f, [](float t) { return strike(t, 0, 0.001f, 0.01f); },
             13);
       }},
      {"jump", 0.25f,
       [](std::vector<float>& out, float rate) {
         band_noise(
             out, rate, 400, 1600, 0.9f, 0.8f, [](float t) { return window(t, 0.25f, 0.08f); }, 14);
       }},
      {"land", 0.25f,
       [](std::vector<float>& out, float rate) {
         falling_thud(out, rate, 60.0f, 20.0f, 0.2f, 0.8f);
         step(out, rate, 900, 140, 0.7f, 0.08f, 15);
       }},
      {"hoof", 0.1f,
       [](std::vector<float>& out, float rate) {
         knock(out, rate, 0, 520, 0.05f, 0.6f);
         knock(out, rate, 0, 1350, 0.03f, 0.35f);
         band_noise(
             out, rate, 2500, 2500, 1.2f, 0.5f,
             [](float t) { return strike(t, 0, 0.001f, 0.012f); }, 16);
       }},
      {"snort", 0.7f,
       [](std::vector<float>& out, float rate) {
         band_noise(
             out, rate, 1100, 700, 0.7f, 1.0f,
             [](float t) {
               const float bursts =
                   window(t, 0.25f, 0.03f) + 0.8f * window(t - 0.32f, 0.33f, 0.05f);
               return bursts * (0.6f + 0.4f * std::sin(kTau * 32.0f * t));
             },
             17);
       }},
      {"thump", 0.45f,
       [](std::vector<float>& out, float rate) {
         falling_thud(out, rate, 90.0f, 50.0f, 0.35f, 0.9f);
         knock(out, rate, 0, 180, 0.12f, 0.4f);
         band_noise(
             out, rate, 500, 250, 1.5f, 0.9f, [](float t) { return strike(t, 0, 0.001f, 0.15f); },
             18);
       }},
      {"scrape", 0.6f,
       [](std::vector<float>& out, float rate) {
         // These locals are captured by reference; that holds because band_noise has finished with
         // the envelope before it returns. The clamp keeps the wandering loudness within 0.2 to 1.
         Noise rough(19);
         float ragged = 0.5f;
         band_noise(
             out, rate, 3200, 2400, 0.35f, 0.9f,
             [&](float t) {
               ragged = std::clamp(ragged + 0.02f * rough.next(), 0.2f, 1.0f);
               return ragged * window(t, 0.6f, 0.04f);
             },
             20);
       }},
      {"door", 0.9f,
       [](std::vector<float>& out, float rate) {
         // A hinge's creak (a rough saw tone sliding up), then the latch.
         Noise jitter(21);
         StateVariable body;
         body.set(900, 0.6f, rate);
         float phase = 0.0f;
         for (std::size_t i = 0; i < out.size(); ++i) {
           const float t = at(i, rate);
           // The phase is summed sample by sample because the pitch keeps changing: it climbs from
           // 140 to 270 Hz over 0.6 seconds, with jitter. Wrapped to 0..1, it makes a saw from -1
           // to 1.
           phase += (140.0f + 130.0f * std::min(t / 0.6f, 1.0f) + 25.0f * jitter.next()) / rate;
           phase -= std::floor(phase);
           body.run(2.0f * phase - 1.0f);
           out[i] += 0.7f * window(t, 0.6f, 0.08f) * body.band();
         }
         knock(out, rate, 0.7f, 1800, 0.04f, 0.4f);
         knock(out, rate, 0.7f, 260, 0.12f, 0.5f);
       }},
      {"engine_start", 0.9f,
       [](std::vector<float>& out, float rate) {
         // The starter's turns, then the engine catching.
         Noise noise(22);
         OnePole dull;
         dull.set_cutoff(500, rate);
         for (std::size_t i = 0; i < out.size(); ++i) {
           const float t = at(i, rate);
           // Cubing the raised sine narrows it into separate thrusts, 11 a second: a midpoint of
           // 0.5 drops to 0.125. It stops at 0.5 seconds, just after the engine comes in at 0.45,
           // so the two overlap.
           const float crank =
               t < 0.5f ? std::pow(0.5f + 0.5f * std::sin(kTau * 11.0f * t), 3.0f) : 0.0f;
           const float caught = t >= 0.45f ? window(t - 0.45f, 0.45f, 0.06f) : 0.0f;
           const float hz = 30.0f + 40.0f * std::max(0.0f, t - 0.45f);
           out[i] += 0.6f * crank * dull.low(noise.next()) * 3.0f +
                     0.7f * caught * (std::sin(kTau * hz * t) + 0.5f * std::sin(2 * kTau * hz * t));
         }
       }},
      {"engine_stop", 0.5f,
       [](std::vector<float>& out, float rate) {
         float phase = 0.0f;
         for (std::size_t i = 0; i < out.size(); ++i) {
           const float t = at(i, rate);
           // The firing rate falls from 40 to 15 a second over the half second; in a clip longer
           // than 0.8 seconds it would turn negative.
           phase += (40.0f - 50.0f * t) / rate;
           out[i] += 0.7f * strike(t, 0, 0.01f, 0.45f) *
                     std::pow(0.5f + 0.5f * std::cos(kTau * phase), 4.0f);
         }
       }},
  };
  return all;
}

const Recipe* find(std::string_view name) {
  for (const Recipe& r : recipes())
    if (name == r.name) return &r;
  return nullptr;
}

}  // namespace

bool is_one_shot(std::string_view name) {
  return find(name) != nullptr;
}

// An unknown name gets the length of "click", matching what render_one_shot draws for it.
float one_shot_seconds(std::string_view name) {
  const Recipe* recipe = find(name);
  return recipe ? recipe->seconds : find("click")->seconds;
}

std::vector<float> render_one_shot(std::string_view name, int rate, float pitch) {
  const Recipe* recipe = find(name);
  if (!recipe) recipe = find("click");
  // Drawn at a rate lowered by the pitch and played at the real one: higher and shorter.
  const float drawn_rate = static_cast<float>(rate) / std::clamp(pitch, 0.25f, 4.0f);
  // At 48000 and pitch 2 the drawn rate is 24000, so half a second takes 12001 samples and plays
  // in a quarter of one. The extra sample keeps the buffer from being empty.
  std::vector<float> out(static_cast<std::size_t>(recipe->seconds * drawn_rate) + 1, 0.0f);
  recipe->draw(out, drawn_rate);
  // Layers that add up past full scale are brought down whole rather than clipped.
  float peak = 0.0f;
  for (float sample : out) peak = std::max(peak, std::abs(sample));
  // A peak of 1.2 gives 0.75; quieter clips keep their level, so soft ones stay soft beside loud
  // ones.
  const float gain = peak > kPeak ? kPeak / peak : 1.0f;
  for (float& sample : out) sample *= gain;
  return out;
}

// Clamped before scaling, so the result spans -32767 to 32767 and the cast cannot overflow.
std::int16_t to_sample16(float value) {
  return static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

// Not in clips.h: loops.cpp declares it by hand for clip_names, so a changed signature must be
// changed there too.
std::vector<std::string> one_shot_names() {
  std::vector<std::string> names;
  for (const Recipe& r : recipes()) names.emplace_back(r.name);
  return names;
}

}  // namespace velmaro::audio
