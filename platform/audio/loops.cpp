#include <algorithm>
#include <array>
#include <cmath>

#include "platform/audio/clips.h"
#include "platform/audio/synth_kit.h"

namespace velmaro::audio {

std::vector<std::string> one_shot_names();

namespace {

// An engine: one pressure pulse per firing, louder or softer by the cylinders' pattern, with
// combustion noise riding on each pulse and the exhaust's body as a low-pass. The firing rate
// is `idle_hz` times the pitch, so the note rises with the revs.
struct EngineVoice {
  float idle_hz;
  float sharpness;              // how fast each pulse dies: higher is a harder, brighter bark
  std::array<float, 4> firing;  // the loudness of successive firings
  float brightness;             // the low-pass cutoff in multiples of the firing rate
  float roughness;              // combustion noise against the pulses
};

class Engine final : public LoopGenerator {
 public:
  Engine(EngineVoice voice, int rate, std::uint32_t seed)
      : voice_(voice), rate_(static_cast<float>(rate)), noise_(seed) {
    rough_.set_cutoff(1200, rate_);
  }
  void render(float* out, int count) override {
    const float hz = voice_.idle_hz * std::clamp(pitch(), 0.25f, 8.0f);
    exhaust_.set(std::min(voice_.brightness * hz, 5000.0f), 0.9f, rate_);
    const float mean = (1.0f - std::exp(-voice_.sharpness)) / voice_.sharpness;
    for (int i = 0; i < count; ++i) {
      phase_ += hz / rate_;
      if (phase_ >= 1.0f) {
        phase_ -= 1.0f;
        firing_ = (firing_ + 1) % voice_.firing.size();
      }
      const float pulse = std::exp(-voice_.sharpness * phase_) - mean;
      const float combustion = rough_.low(noise_.next()) * (pulse + mean);
      exhaust_.run(voice_.firing[firing_] * (pulse + voice_.roughness * combustion * 3.0f));
      out[i] = std::tanh(1.3f * exhaust_.low());
    }
  }

 private:
  EngineVoice voice_;
  float rate_;
  Noise noise_;
  OnePole rough_;
  StateVariable exhaust_;
  float phase_ = 0.0f;
  std::size_t firing_ = 0;
};

// Filtered noise, with a slow swell and, when asked, random pops: water, fire, a hum.
struct NoiseVoice {
  float centre_hz;
  float damping;
  float level;
  float swell_hz;     // how fast the loudness breathes
  float swell_depth;  // 0..1
  float pops_per_second;
  float tone_hz;  // a steady tone under the noise (0: none), as the mains' hum
  float tone_level;
};

class NoiseBed final : public LoopGenerator {
 public:
  NoiseBed(NoiseVoice voice, int rate, std::uint32_t seed)
      : voice_(voice), rate_(static_cast<float>(rate)), noise_(seed) {}
  void render(float* out, int count) override {
    const float p = std::clamp(pitch(), 0.25f, 4.0f);
    filter_.set(voice_.centre_hz * p, voice_.damping, rate_);
    pop_filter_.set(2500.0f, 0.5f, rate_);
    for (int i = 0; i < count; ++i) {
      time_ += 1.0f / rate_;
      filter_.run(noise_.next());
      const float swell =
          1.0f - voice_.swell_depth * (0.5f + 0.5f * std::sin(kTau * voice_.swell_hz * time_));
      if (voice_.pops_per_second > 0 && noise_.unit() < voice_.pops_per_second / rate_) pop_ = 1.0f;
      pop_ *= 0.995f;
      pop_filter_.run(pop_ * noise_.next());
      const float tone =
          voice_.tone_hz > 0
              ? voice_.tone_level * (std::sin(kTau * voice_.tone_hz * p * time_) +
                                     0.5f * std::sin(2 * kTau * voice_.tone_hz * p * time_))
              : 0.0f;
      out[i] = std::tanh(voice_.level * swell * filter_.band() + 0.25f * pop_filter_.band() + tone);
      if (time_ > 3600.0f) time_ -= 3600.0f;
    }
  }

 private:
  NoiseVoice voice_;
  float rate_;
  Noise noise_;
  StateVariable filter_;
  StateVariable pop_filter_;
  float time_ = 0.0f;
  float pop_ = 0.0f;
};

// Tyres at the edge of their grip: a ringing band of noise with a wavering whistle.
class Squeal final : public LoopGenerator {
 public:
  Squeal(int rate, std::uint32_t seed) : rate_(static_cast<float>(rate)), noise_(seed) {}
  void render(float* out, int count) override {
    const float p = std::clamp(pitch(), 0.25f, 4.0f);
    ring_.set(1900.0f * p, 0.08f, rate_);
    for (int i = 0; i < count; ++i) {
      time_ += 1.0f / rate_;
      ring_.run(noise_.next());
      const float hz = 1150.0f * p * (1.0f + 0.03f * std::sin(kTau * 7.0f * time_));
      phase_ += hz / rate_;
      phase_ -= std::floor(phase_);
      out[i] = std::tanh(0.2f * ring_.band() + 0.35f * std::sin(kTau * phase_));
      if (time_ > 3600.0f) time_ -= 3600.0f;
    }
  }

 private:
  float rate_;
  Noise noise_;
  StateVariable ring_;
  float time_ = 0.0f;
  float phase_ = 0.0f;
};

// A treadmill's belt: the motor's whine and a soft knock each time the seam passes the roller.
class Belt final : public LoopGenerator {
 public:
  Belt(int rate, std::uint32_t seed) : rate_(static_cast<float>(rate)), noise_(seed) {
    hiss_.set(3000, 1.2f, rate_);
  }
  void render(float* out, int count) override {
    const float p = std::clamp(pitch(), 0.25f, 4.0f);
    for (int i = 0; i < count; ++i) {
      motor_ += 180.0f * p / rate_;
      motor_ -= std::floor(motor_);
      seam_ += 1.6f * p / rate_;
      if (seam_ >= 1.0f) seam_ -= 1.0f;
      hiss_.run(noise_.next());
      const float seam_knock =
          std::exp(-60.0f * seam_) * std::sin(kTau * 90.0f * seam_ / (1.6f * p));
      out[i] =
          std::tanh(0.25f * std::sin(kTau * motor_) + 0.15f * hiss_.band() + 0.5f * seam_knock);
    }
  }

 private:
  float rate_;
  Noise noise_;
  StateVariable hiss_;
  float motor_ = 0.0f;
  float seam_ = 0.0f;
};

// The menu's theme: four bars of A minor, F, C and G at 96 beats a minute, with a plucked bass
// on the beats, a bell arpeggio in eighths and a short tune over it; 10 seconds, then again.
class Theme final : public LoopGenerator {
 public:
  explicit Theme(int rate) : rate_(static_cast<float>(rate)) {}
  void render(float* out, int count) override {
    constexpr float kBeat = 60.0f / 96.0f;
    constexpr float kLoop = 16 * kBeat;
    // MIDI notes: each bar's chord (root, third, fifth, octave) and the tune in half beats
    // (0 rests).
    static constexpr int chords[4][4] = {
        {57, 60, 64, 69}, {53, 57, 60, 65}, {48, 52, 55, 60}, {55, 59, 62, 67}};
    static constexpr int tune[32] = {76, 0, 72, 74, 76, 0, 79, 0, 77, 0, 76, 74, 72, 0, 0, 0,
                                     72, 0, 74, 76, 79, 0, 76, 0, 74, 0, 72, 71, 74, 0, 0, 0};
    const auto hz = [](int note) { return 440.0f * std::exp2((note - 69) / 12.0f); };
    for (int i = 0; i < count; ++i) {
      const float t = std::fmod(static_cast<float>(sample_++) / rate_, kLoop);
      if (sample_ >= static_cast<std::uint64_t>(kLoop * rate_)) sample_ = 0;
      const int bar = static_cast<int>(t / (4 * kBeat)) % 4;
      const float beat_t = std::fmod(t, kBeat);
      const float eighth_t = std::fmod(t, kBeat / 2);
      const int eighth = static_cast<int>(t / (kBeat / 2));
      const float bass_hz = hz(chords[bar][0] - 12);
      float v = 0.30f * strike(beat_t, 0, 0.005f, 0.5f) *
                (std::sin(kTau * bass_hz * beat_t) + 0.3f * std::sin(2 * kTau * bass_hz * beat_t));
      const float arp_hz = hz(chords[bar][eighth % 4] + 12);
      v += 0.10f * strike(eighth_t, 0, 0.003f, 0.28f) * std::sin(kTau * arp_hz * eighth_t);
      const int note = tune[eighth % 32];
      if (note) {
        const float lead_hz = hz(note);
        v += 0.16f * strike(eighth_t, 0, 0.01f, 0.45f) *
             (std::sin(kTau * lead_hz * eighth_t) + 0.2f * std::sin(3 * kTau * lead_hz * eighth_t));
      }
      out[i] = std::tanh(v);
    }
  }

 private:
  float rate_;
  std::uint64_t sample_ = 0;
};

struct LoopRecipe {
  const char* name;
  std::unique_ptr<LoopGenerator> (*make)(int rate);
};

const std::array<LoopRecipe, 10>& loop_recipes() {
  static const std::array<LoopRecipe, 10> all = {{
      {"engine_sedan",
       [](int r) -> std::unique_ptr<LoopGenerator> {
         return std::make_unique<Engine>(EngineVoice{36, 7, {1.0f, 0.9f, 1.0f, 0.95f}, 5, 0.25f}, r,
                                         31);
       }},
      {"engine_motorbike",
       [](int r) -> std::unique_ptr<LoopGenerator> {
         return std::make_unique<Engine>(EngineVoice{48, 10, {1.0f, 0.55f, 1.0f, 0.55f}, 8, 0.4f},
                                         r, 32);
       }},
      {"engine_retro",
       [](int r) -> std::unique_ptr<LoopGenerator> {
         return std::make_unique<Engine>(EngineVoice{30, 8, {1.0f, 0.6f, 0.85f, 0.5f}, 4, 0.5f}, r,
                                         33);
       }},
      {"engine_traffic",
       [](int r) -> std::unique_ptr<LoopGenerator> {
         return std::make_unique<Engine>(EngineVoice{34, 6, {1.0f, 0.95f, 1.0f, 0.95f}, 3.5f, 0.2f},
                                         r, 34);
       }},
      {"tyres",
       [](int r) -> std::unique_ptr<LoopGenerator> { return std::make_unique<Squeal>(r, 35); }},
      {"fountain",
       [](int r) -> std::unique_ptr<LoopGenerator> {
         return std::make_unique<NoiseBed>(NoiseVoice{1400, 1.6f, 0.8f, 0.7f, 0.35f, 12, 0, 0}, r,
                                           36);
       }},
      {"fire",
       [](int r) -> std::unique_ptr<LoopGenerator> {
         return std::make_unique<NoiseBed>(NoiseVoice{300, 1.8f, 1.2f, 0.4f, 0.5f, 9, 0, 0}, r, 37);
       }},
      {"hum",
       [](int r) -> std::unique_ptr<LoopGenerator> {
         return std::make_unique<NoiseBed>(NoiseVoice{180, 1.4f, 0.9f, 0.08f, 0.3f, 0, 50, 0.05f},
                                           r, 38);
       }},
      {"belt",
       [](int r) -> std::unique_ptr<LoopGenerator> { return std::make_unique<Belt>(r, 39); }},
      {"theme", [](int r) -> std::unique_ptr<LoopGenerator> { return std::make_unique<Theme>(r); }},
  }};
  return all;
}

}  // namespace

bool is_loop(std::string_view name) {
  for (const auto& r : loop_recipes())
    if (name == r.name) return true;
  return false;
}

std::unique_ptr<LoopGenerator> make_loop(std::string_view name, int rate) {
  for (const auto& r : loop_recipes())
    if (name == r.name) return r.make(rate);
  return nullptr;
}

std::vector<std::string> clip_names() {
  std::vector<std::string> names = one_shot_names();
  for (const auto& r : loop_recipes()) names.emplace_back(r.name);
  return names;
}

}  // namespace velmaro::audio
