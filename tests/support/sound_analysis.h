// Measures of recorded or generated sound that tests compare: loudness and the strongest
// frequency in a band, for mono samples at 44.1 kHz.
#pragma once

#include <cmath>
#include <vector>

namespace velmaro::testing {

inline float rms(const std::vector<float>& samples) {
  double sum = 0;
  for (float s : samples) sum += double(s) * s;
  return samples.empty() ? 0.0f : float(std::sqrt(sum / samples.size()));
}

// The strongest frequency from `low` to `high` Hz, in 0.5 Hz steps, by a sweep of single-bin
// transforms.
inline float loudest_frequency(const std::vector<float>& samples, float low, float high) {
  constexpr double kRate = 44100;
  float best = low;
  double best_power = -1;
  for (float hz = low; hz <= high; hz += 0.5f) {
    double re = 0, im = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      const double angle = 2 * M_PI * hz * double(i) / kRate;
      re += samples[i] * std::cos(angle);
      im += samples[i] * std::sin(angle);
    }
    if (re * re + im * im > best_power) {
      best_power = re * re + im * im;
      best = hz;
    }
  }
  return best;
}

}  // namespace velmaro::testing
