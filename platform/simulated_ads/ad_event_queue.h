// Work an ad network has promised for later: fills, failures, endings and the events they
// raise. Nothing runs inside the call that posts it; begin_frame() runs what has come due.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace velmaro::simulated_ads {

class AdEventQueue {
 public:
  using Action = std::function<void()>;

  double now() const { return now_; }  // the time of the last frame begun, in seconds
  std::size_t pending() const { return entries_.size(); }

  void post(double delay_seconds, Action action);

  // Runs every action due by now_seconds, earliest first and in posting order among equal
  // times. What those actions post waits for a later frame, even when already due.
  void begin_frame(double now_seconds);

 private:
  using Key = std::pair<double, std::uint64_t>;  // due time, posting order

  std::map<Key, Action> entries_;
  std::uint64_t next_order_ = 0;
  double now_ = 0;
};

}  // namespace velmaro::simulated_ads
