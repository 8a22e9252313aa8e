// The world's uniform random source. Seeded, so a run repeats exactly, and on every platform:
// the standard library's distributions are each library's own (the web's draws other numbers
// from the same engine than the native build's), so the draws are made here, with the
// algorithms the native build's library uses.
#pragma once

#include <cmath>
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
    return low + (high - low) * canonical();
  }
  // An integer in [low, high).
  int range(int low, int high) {
    if (high <= low) return low;
    const auto span = static_cast<std::uint64_t>(std::int64_t{high} - low);
    return static_cast<int>(low + static_cast<std::int64_t>(below(span)));
  }

 private:
  // A float in [0, 1): one draw scaled down, kept below 1 where it rounds up to it.
  float canonical() {
    const float value = static_cast<float>(engine_()) * 0x1p-64f;
    return value < 1.0f ? value : std::nextafter(1.0f, 0.0f);
  }
  // An integer in [0, bound) without bias: the high half of the 128-bit product of a draw and
  // the bound, drawn again while the low half falls in the few products that would favour
  // some results.
  std::uint64_t below(std::uint64_t bound) {
    Product product = multiply(engine_(), bound);
    if (product.low < bound) {
      const std::uint64_t threshold = -bound % bound;
      while (product.low < threshold) product = multiply(engine_(), bound);
    }
    return product.high;
  }

  struct Product {
    std::uint64_t high;
    std::uint64_t low;
  };
  static Product multiply(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t kHalf = 0xffffffffu;
    const std::uint64_t low_low = (a & kHalf) * (b & kHalf);
    const std::uint64_t high_low = (a >> 32) * (b & kHalf);
    const std::uint64_t low_high = (a & kHalf) * (b >> 32);
    const std::uint64_t high_high = (a >> 32) * (b >> 32);
    const std::uint64_t middle = (low_low >> 32) + (high_low & kHalf) + (low_high & kHalf);
    return {high_high + (high_low >> 32) + (low_high >> 32) + (middle >> 32),
            (middle << 32) | (low_low & kHalf)};
  }

  std::mt19937_64 engine_;
};

}  // namespace velmaro
