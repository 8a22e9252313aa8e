// The outstanding load of one simulated ad. A newer load replaces an older one, whose
// outcome, when it comes due, is then ignored.
#pragma once

#include <cstdint>

namespace velmaro::simulated_ads {

class LoadState {
 public:
  using Generation = std::uint64_t;

  Generation begin() {
    waiting_ = true;
    return ++generation_;
  }
  // True once for the load begun as `generation`, unless a later load replaced it.
  bool settle(Generation generation) {
    if (!waiting_ || generation != generation_) return false;
    waiting_ = false;
    return true;
  }
  void cancel() {
    ++generation_;
    waiting_ = false;
  }

  bool waiting() const { return waiting_; }
  Generation generation() const { return generation_; }

 private:
  Generation generation_ = 0;
  bool waiting_ = false;
};

}  // namespace velmaro::simulated_ads
