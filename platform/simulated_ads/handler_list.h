// The handlers subscribed to one ad event. Each call is guarded: whatever a handler throws
// is logged with the event's name and the next handler still runs.
#pragma once

#include <algorithm>
#include <exception>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include <spdlog/spdlog.h>

#include "platform/services/display_ads.h"

namespace velmaro::simulated_ads {

template <class Callable, class... Args>
void call_guarded(std::string_view event_name, const Callable& handler, const Args&... args) {
  try {
    handler(args...);
  } catch (const std::exception& error) {
    spdlog::error("ads: a handler of the {} event threw: {}", event_name, error.what());
  } catch (...) {
    spdlog::error("ads: a handler of the {} event threw a non-standard exception", event_name);
  }
}

// The handlers subscribed to one event, called in subscription order.
template <class... Args>
class HandlerList {
 public:
  using Handler = std::function<void(const Args&...)>;

  void add(Subscription subscription, Handler handler) {
    handlers_.emplace_back(subscription, std::move(handler));
  }
  bool remove(Subscription subscription) {
    return std::erase_if(handlers_,
                         [&](const auto& entry) { return entry.first == subscription; }) > 0;
  }
  void clear() { handlers_.clear(); }
  std::size_t size() const { return handlers_.size(); }

  // A handler added during the call waits for the next event; one removed during it is not
  // called.
  void fire(std::string_view event_name, const Args&... args) const {
    std::vector<Subscription> order;
    for (const auto& entry : handlers_) order.push_back(entry.first);
    for (Subscription subscription : order) {
      auto found = std::find_if(handlers_.begin(), handlers_.end(),
                                [&](const auto& entry) { return entry.first == subscription; });
      if (found == handlers_.end()) continue;
      // A copy, because the handler may unsubscribe itself.
      Handler handler = found->second;
      call_guarded(event_name, handler, args...);
    }
  }

 private:
  std::vector<std::pair<Subscription, Handler>> handlers_;
};

}  // namespace velmaro::simulated_ads
