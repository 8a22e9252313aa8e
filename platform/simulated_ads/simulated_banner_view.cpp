/*
 * Carries a banner through its loads and refreshes. A load by the game is logged and begun; its
 * queued outcome returns to settle, which marks the banner loaded, queues the next refresh and
 * fires the loaded event. A refresh re-enters at start_load, so it takes the same path but is not
 * logged as a request. Queued work holds the banner weakly and carries a generation number, by
 * which work overtaken by a newer load or by destroy is dropped.
 */
#include "platform/simulated_ads/simulated_banner_view.h"

#include <utility>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

namespace velmaro::simulated_ads {

SimulatedBannerView::SimulatedBannerView(std::string unit, AdSize size, AdPosition position,
                                         std::weak_ptr<DisplayAdsState> state)
    : unit_(std::move(unit)), size_(size), position_(position), state_(std::move(state)) {}

void SimulatedBannerView::load(const AdRequest& request) {
  auto state = state_.lock();
  if (!state || destroyed_) return;
  state->record_request("banner", unit_, request, size_, position_);
  start_load();
}

void SimulatedBannerView::destroy() {
  destroyed_ = true;
  // Cancelling also advances the generation, so a queued refresh is dropped along with an
  // outstanding outcome.
  load_.cancel();
  loaded_handlers_.clear();
}

Subscription SimulatedBannerView::on_loaded(AdHandler handler) {
  if (destroyed_) return 0;
  return subscribe(loaded_handlers_, next_subscription_, std::move(handler), event_name());
}

void SimulatedBannerView::unsubscribe(Subscription subscription) {
  loaded_handlers_.remove(subscription);
}

void SimulatedBannerView::reconsider_load() {
  if (load_.waiting() && !destroyed_) start_load();
}

nlohmann::json SimulatedBannerView::snapshot() const {
  return {{"unit", unit_},
          {"size", {{"width", size_.width}, {"height", size_.height}}},
          {"position", position_name(position_)},
          {"visible", visible_},
          {"loaded", loaded_},
          {"on_screen", on_screen()},
          {"destroyed", destroyed_},
          {"refreshes", refreshes_}};
}

void SimulatedBannerView::start_load() {
  auto state = state_.lock();
  if (!state) return;
  LoadState::Generation generation = load_.begin();
  state->post_load_outcome(unit_, [self = weak_from_this(), generation](bool filled) {
    if (auto banner = self.lock()) banner->settle(generation, filled);
  });
}

void SimulatedBannerView::settle(LoadState::Generation generation, bool filled) {
  if (!load_.settle(generation)) return;
  if (filled) {
    loaded_ = true;
  } else {
    // A failed refresh keeps the banner it already shows.
    spdlog::info("display ads: banner '{}' failed to load", unit_);
  }
  // A failed refresh still queues the next one, while a failed first load queues none and waits
  // for the game. This comes before the event because a handler may call load: the refresh must
  // carry the old generation to be overtaken by that load.
  if (loaded_) schedule_refresh();
  if (filled) loaded_handlers_.fire(event_name());
}

void SimulatedBannerView::schedule_refresh() {
  auto state = state_.lock();
  if (!state || state->banner_refresh_seconds <= 0) return;
  state->queue.post(
      state->banner_refresh_seconds, [self = weak_from_this(), generation = load_.generation()] {
        // For example, with a 60 second interval, a fill at 10 under generation 1 queues a refresh
        // for 70; a load by the game at 30 starts generation 2, so the refresh finds 1 against 2
        // and stops.
        auto banner = self.lock();
        // A load by the game since then has its own refresh to come.
        if (!banner || banner->load_.generation() != generation || banner->load_.waiting()) {
          return;
        }
        ++banner->refreshes_;
        banner->start_load();
      });
}

std::string SimulatedBannerView::event_name() const {
  return fmt::format("banner '{}' loaded", unit_);
}

}  // namespace velmaro::simulated_ads
