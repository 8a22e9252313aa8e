/*
 * Takes an interstitial from load through showing to close, leaving the settling of loads and the
 * move onto the screen to its base class. A filled load is used up by a showing, so showing again
 * needs another load. When the showing ends, the closed event is queued, so its handlers run from
 * the queue and not inside the screen's callback. Destroying is final: later loads, shows and
 * subscriptions are refused.
 */
#include "platform/simulated_ads/simulated_interstitial.h"

#include <utility>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

namespace velmaro::simulated_ads {

SimulatedInterstitial::SimulatedInterstitial(std::string unit, std::weak_ptr<DisplayAdsState> state)
    : FullScreenDisplayAd(std::move(state), std::move(unit)) {}

void SimulatedInterstitial::load(const AdRequest& request) {
  auto state = state_.lock();
  if (!state) return;
  if (destroyed_) {
    spdlog::warn("display ads: interstitial '{}' was destroyed; the load is ignored", unit_);
    return;
  }
  state->record_request("interstitial", unit_, request);
  start_load();
}

void SimulatedInterstitial::show() {
  auto state = state_.lock();
  if (!state) return;
  if (destroyed_ || !loaded_) {
    spdlog::warn("display ads: interstitial '{}' is not loaded; nothing is shown", unit_);
    return;
  }
  // If another ad holds the screen, this one stays loaded and the game can call show again.
  present(*state, AdKind::interstitial);
}

void SimulatedInterstitial::destroy() {
  destroyed_ = true;
  loaded_ = false;
  // Without this, an outcome still queued could settle and mark the destroyed ad loaded again.
  load_.cancel();
  loaded_handlers_.clear();
  closed_handlers_.clear();
}

Subscription SimulatedInterstitial::on_loaded(AdHandler handler) {
  if (destroyed_) return 0;
  return subscribe(loaded_handlers_, next_subscription_, std::move(handler), event_name("loaded"));
}

Subscription SimulatedInterstitial::on_closed(AdHandler handler) {
  if (destroyed_) return 0;
  return subscribe(closed_handlers_, next_subscription_, std::move(handler), event_name("closed"));
}

void SimulatedInterstitial::unsubscribe(Subscription subscription) {
  // Both lists take their ids from one counter, so an id matches in at most one of them and trying
  // both is harmless.
  loaded_handlers_.remove(subscription);
  closed_handlers_.remove(subscription);
}

nlohmann::json SimulatedInterstitial::snapshot() const {
  return {{"unit", unit_},
          {"loaded", loaded_},
          {"loading", load_.waiting()},
          {"destroyed", destroyed_}};
}

void SimulatedInterstitial::end_showing(AdOutcome) {
  auto state = state_.lock();
  if (!state || destroyed_) return;
  // Every end of an interstitial, a failed showing included, is reported as a close.
  state->queue.post(0, [self = weak_from_this()] {
    // The game may destroy or release the ad between its end and this work, so both are checked
    // again. The locked pointer also keeps the ad alive if a handler drops the last reference.
    if (auto ad = self.lock(); ad && !ad->destroyed_) {
      ad->closed_handlers_.fire(ad->event_name("closed"));
    }
  });
}

std::string SimulatedInterstitial::event_name(std::string_view event) const {
  return fmt::format("interstitial '{}' {}", unit_, event);
}

}  // namespace velmaro::simulated_ads
