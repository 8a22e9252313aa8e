/*
 * Carries a rewarded video from load through show to end_showing, which posts the reward and
 * closed events to the queue in the shared DisplayAdsState. That state is held weakly: once it is
 * gone, load, show and end_showing return without doing anything. Handlers stay subscribed across
 * loads, since no step here clears their lists.
 */
#include "platform/simulated_ads/simulated_rewarded_video.h"

#include <utility>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

namespace velmaro::simulated_ads {

SimulatedRewardedVideo::SimulatedRewardedVideo(std::weak_ptr<DisplayAdsState> state)
    : FullScreenDisplayAd(std::move(state)) {}

void SimulatedRewardedVideo::load(const AdRequest& request, std::string_view unit_id) {
  auto state = state_.lock();
  if (!state) return;
  state->record_request("rewarded_video", unit_id, request);
  // start_load takes no argument, so the unit has to be in place before it runs.
  unit_ = unit_id;
  start_load();
}

void SimulatedRewardedVideo::show() {
  auto state = state_.lock();
  if (!state) return;
  if (!loaded_) {
    spdlog::warn("display ads: the rewarded video is not loaded; nothing is shown");
    return;
  }
  present(*state, AdKind::rewarded_video);
}

Subscription SimulatedRewardedVideo::on_loaded(AdHandler handler) {
  return subscribe(loaded_handlers_, next_subscription_, std::move(handler), event_name("loaded"));
}

Subscription SimulatedRewardedVideo::on_rewarded(RewardHandler handler) {
  return subscribe(rewarded_handlers_, next_subscription_, std::move(handler),
                   event_name("rewarded"));
}

Subscription SimulatedRewardedVideo::on_closed(AdHandler handler) {
  return subscribe(closed_handlers_, next_subscription_, std::move(handler), event_name("closed"));
}

// All three lists draw their ids from next_subscription_, so the caller need not say which event
// an id belongs to; each list is simply tried.
void SimulatedRewardedVideo::unsubscribe(Subscription subscription) {
  loaded_handlers_.remove(subscription);
  rewarded_handlers_.remove(subscription);
  closed_handlers_.remove(subscription);
}

nlohmann::json SimulatedRewardedVideo::snapshot() const {
  return {{"unit", unit_.empty() ? nlohmann::json(nullptr) : nlohmann::json(unit_)},
          {"loaded", loaded_},
          {"loading", load_.waiting()}};
}

void SimulatedRewardedVideo::end_showing(AdOutcome outcome) {
  auto state = state_.lock();
  if (!state) return;
  // Only a video watched to the end earns the reward; every end closes.
  if (outcome == AdOutcome::finished) {
    // The reward is copied now, so a later change to the state does not alter what was earned. The
    // event holds the ad weakly: if the ad is gone when it runs, no handler is called.
    state->queue.post(0, [self = weak_from_this(), reward = state->reward] {
      if (auto ad = self.lock()) ad->rewarded_handlers_.fire(ad->event_name("rewarded"), reward);
    });
  }
  state->queue.post(0, [self = weak_from_this()] {
    if (auto ad = self.lock()) ad->closed_handlers_.fire(ad->event_name("closed"));
  });
}

std::string SimulatedRewardedVideo::event_name(std::string_view event) const {
  return fmt::format("rewarded video '{}' {}", unit_, event);
}

}  // namespace velmaro::simulated_ads
