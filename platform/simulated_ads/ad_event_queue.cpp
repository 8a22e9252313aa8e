/*
 * Keeps postponed actions ordered by due time and posting number, and runs the due ones from a
 * separate list, so that an action may post more while the others run.
 */
#include "platform/simulated_ads/ad_event_queue.h"

#include <algorithm>
#include <vector>

namespace velmaro::simulated_ads {

void AdEventQueue::post(double delay_seconds, Action action) {
  entries_.emplace(Key{now_ + std::max(delay_seconds, 0.0), next_order_++}, std::move(action));
}

void AdEventQueue::begin_frame(double now_seconds) {
  now_ = std::max(now_, now_seconds);
  std::vector<Action> due;
  // The highest possible order number makes the bound take in actions due exactly now.
  auto end = entries_.upper_bound(Key{now_, UINT64_MAX});
  for (auto entry = entries_.begin(); entry != end; ++entry)
    due.push_back(std::move(entry->second));
  entries_.erase(entries_.begin(), end);
  for (Action& action : due) action();
}

}  // namespace velmaro::simulated_ads
