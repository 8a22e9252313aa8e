// The world's uniform random source. Seeded, so a headless run repeats exactly.
#pragma once

#include <cstdint>
#include <random>

namespace velmaro {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
  void seed(std::uint64_t seed) { engine_.seed(seed); }
  // A real number in [low, high]; the bounds may come in either order.
  float uniform(float low, float high) {
    if (high < low) std::swap(low, high);
    return low + (high - low) * std::generate_canonical<float, 24>(engine_);
  }
  // An integer in [low, high).
  int range(int low, int high) {
    if (high <= low) return low;
    return std::uniform_int_distribution<int>(low, high - 1)(engine_);
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace velmaro
