// The building blocks every clip and loop is made of: a seeded noise source, filters and
// envelopes. All work on floats of -1..1 at a given sample rate.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace velmaro::audio {

inline constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// White noise from a xorshift generator, the same for the same seed.
class Noise {
 public:
  explicit Noise(std::uint32_t seed = 0x9e3779b9u) : state_(seed ? seed : 1u) {}
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }
  // Uniform in [0, 1).
  float unit() { return 0.5f * (next() + 1.0f); }

 private:
  std::uint32_t state_;
};

// A one-pole low-pass filter; `high` gives the high-pass that is what the low-pass leaves.
class OnePole {
 public:
  void set_cutoff(float hz, float rate) {
    coefficient_ = 1.0f - std::exp(-kTau * std::min(hz, 0.45f * rate) / rate);
  }
  float low(float x) { return state_ += coefficient_ * (x - state_); }
  float high(float x) { return x - low(x); }

 private:
  float coefficient_ = 1.0f;
  float state_ = 0.0f;
};

// A state-variable filter (two integrators in a loop): low-, band- and high-pass at once.
class StateVariable {
 public:
  // `damping` is 1/Q: 2 is broad, 0.1 rings.
  void set(float hz, float damping, float rate) {
    frequency_ = 2.0f * std::sin(std::numbers::pi_v<float> * std::min(hz, 0.2f * rate) / rate);
    damping_ = damping;
  }
  void run(float x) {
    low_ += frequency_ * band_;
    high_ = x - low_ - damping_ * band_;
    band_ += frequency_ * high_;
  }
  float low() const { return low_; }
  float band() const { return band_; }
  float high() const { return high_; }

 private:
  float frequency_ = 0.1f;
  float damping_ = 1.0f;
  float low_ = 0.0f;
  float band_ = 0.0f;
  float high_ = 0.0f;
};

// 0 before `start`, rising linearly over `attack` to 1, then falling exponentially so that it
// reaches about 0.2 % at `start + attack + decay` seconds.
inline float strike(float t, float start, float attack, float decay) {
  const float s = t - start;
  if (s < 0.0f) return 0.0f;
  if (s < attack) return s / attack;
  return std::exp(-6.0f * (s - attack) / decay);
}

// Rises over `fade` seconds from 0, holds, and falls over `fade` before `length`.
inline float window(float t, float length, float fade) {
  if (t < 0.0f || t > length) return 0.0f;
  return std::min({1.0f, t / fade, (length - t) / fade});
}

}  // namespace velmaro::audio
