// What the simulated interstitial and rewarded video share: one outstanding load at a time,
// decided by the unit's behaviour, the loaded event, and the showing on the shared screen.
// `Derived` supplies weak_from_this(), end_showing(outcome), event_name(event) and kKindName.
#pragma once

#include <memory>
#include <string>

#include <spdlog/spdlog.h>

#include "platform/simulated_ads/display_ads_state.h"
#include "platform/simulated_ads/handler_list.h"
#include "platform/simulated_ads/load_state.h"

namespace velmaro::simulated_ads {

template <class Derived>
class FullScreenDisplayAd {
 public:
  const std::string& unit() const { return unit_; }
  // Decides an outstanding load again, after the unit's behaviour changed.
  void reconsider_load() {
    if (load_.waiting()) start_load();
  }

 protected:
  explicit FullScreenDisplayAd(std::weak_ptr<DisplayAdsState> state, std::string unit = {})
      : unit_(std::move(unit)), state_(std::move(state)) {}

  void start_load() {
    auto state = state_.lock();
    if (!state) return;
    const LoadState::Generation generation = load_.begin();
    state->post_load_outcome(unit_, [self = self().weak_from_this(), generation](bool filled) {
      if (auto ad = self.lock()) ad->settle(generation, filled);
    });
  }

  void settle(LoadState::Generation generation, bool filled) {
    if (!load_.settle(generation)) return;
    if (!filled) {
      spdlog::info("display ads: {} '{}' failed to load", Derived::kKindName, unit_);
      return;
    }
    loaded_ = true;
    loaded_handlers_.fire(self().event_name("loaded"));
  }

  // Puts the loaded ad on the shared screen; it is then no longer loaded. Nothing happens
  // while another ad is on screen.
  void present(DisplayAdsState& state, AdKind kind) {
    auto showing = state.screen.show({AdNetwork::display, kind, unit_,
                                      [self = self().weak_from_this()](AdOutcome outcome) {
                                        if (auto ad = self.lock()) ad->end_showing(outcome);
                                      }},
                                     state.queue.now());
    if (!showing) return;
    loaded_ = false;
    state.post_timed_ending(unit_, *showing);
  }

  std::string unit_;
  std::weak_ptr<DisplayAdsState> state_;
  LoadState load_;
  bool loaded_ = false;
  Subscription next_subscription_ = 1;
  HandlerList<> loaded_handlers_;

 private:
  Derived& self() { return static_cast<Derived&>(*this); }
};

}  // namespace velmaro::simulated_ads
