/*
 * Simulates a rewarded video from load to reward. A load is recorded and its outcome posted to the
 * shared state; when it comes back filled, the ad counts as loaded and the loaded handlers fire.
 * Showing puts it on the shared ad screen, and the way it ends decides which events are queued.
 * The shared state and the callbacks are held through weak pointers, so once either side is gone
 * the calls do nothing.
 */
#include "platform/backends/headless/headless_rewarded_video.h"

#include <utility>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

namespace velmaro::headless {

HeadlessRewardedVideo::HeadlessRewardedVideo(std::weak_ptr<DisplayAdsState> state)
    : state_(std::move(state)) {}

void HeadlessRewardedVideo::load(const AdRequest& request, std::string_view unit_id) {
  auto state = state_.lock();
  if (!state) return;
  state->record_request("rewarded_video", unit_id, request);
  unit_ = unit_id;
  start_load();
}

void HeadlessRewardedVideo::show() {
  auto state = state_.lock();
  if (!state) return;
  if (!loaded_) {
    spdlog::warn("display ads: the rewarded video is not loaded; nothing is shown");
    return;
  }
  auto showing = state->screen.show({AdNetwork::display, AdKind::rewarded_video, unit_,
                                     [self = weak_from_this()](AdOutcome outcome) {
                                       if (auto ad = self.lock()) ad->end_showing(outcome);
                                     }},
                                    state->queue.now());
  if (!showing) return;
  // Used up only when the screen accepted the ad; if it refused, the early return above leaves the
  // video loaded for another try.
  loaded_ = false;
  state->post_timed_ending(unit_, *showing);
}

Subscription HeadlessRewardedVideo::on_loaded(AdHandler handler) {
  return subscribe(loaded_handlers_, next_subscription_, std::move(handler), event_name("loaded"));
}

Subscription HeadlessRewardedVideo::on_rewarded(RewardHandler handler) {
  return subscribe(rewarded_handlers_, next_subscription_, std::move(handler),
                   event_name("rewarded"));
}

Subscription HeadlessRewardedVideo::on_closed(AdHandler handler) {
  return subscribe(closed_handlers_, next_subscription_, std::move(handler), event_name("closed"));
}

void HeadlessRewardedVideo::unsubscribe(Subscription subscription) {
  // The three lists draw their numbers from one counter, so a subscription does not tell which
  // list holds it and each is asked.
  loaded_handlers_.remove(subscription);
  rewarded_handlers_.remove(subscription);
  closed_handlers_.remove(subscription);
}

void HeadlessRewardedVideo::reconsider_load() {
  // Only an outstanding load is decided again; a video already loaded, or never requested, is left
  // alone.
  if (load_.waiting()) start_load();
}

nlohmann::json HeadlessRewardedVideo::snapshot() const {
  return {{"unit", unit_.empty() ? nlohmann::json(nullptr) : nlohmann::json(unit_)},
          {"loaded", loaded_},
          {"loading", load_.waiting()}};
}

void HeadlessRewardedVideo::start_load() {
  auto state = state_.lock();
  if (!state) return;
  // The generation ties the posted outcome to this attempt, so settle can tell it from one that a
  // newer load replaced.
  LoadState::Generation generation = load_.begin();
  state->post_load_outcome(unit_, [self = weak_from_this(), generation](bool filled) {
    if (auto ad = self.lock()) ad->settle(generation, filled);
  });
}

void HeadlessRewardedVideo::settle(LoadState::Generation generation, bool filled) {
  // An outcome that load_ does not accept is dropped here, before it can change loaded_ or reach a
  // handler.
  if (!load_.settle(generation)) return;
  if (!filled) {
    spdlog::info("display ads: rewarded video '{}' failed to load", unit_);
    return;
  }
  loaded_ = true;
  loaded_handlers_.fire(event_name("loaded"));
}

void HeadlessRewardedVideo::end_showing(AdOutcome outcome) {
  auto state = state_.lock();
  if (!state) return;
  // Only a video watched to the end earns the reward; every end closes.
  if (outcome == AdOutcome::finished) {
    // The reward is copied now, so the handlers get the one in force when the video ended. It is
    // posted ahead of the closed event: finished queues rewarded and then closed, skipped queues
    // closed alone.
    state->queue.post(0, [self = weak_from_this(), reward = state->reward] {
      if (auto ad = self.lock()) ad->rewarded_handlers_.fire(ad->event_name("rewarded"), reward);
    });
  }
  state->queue.post(0, [self = weak_from_this()] {
    if (auto ad = self.lock()) ad->closed_handlers_.fire(ad->event_name("closed"));
  });
}

std::string HeadlessRewardedVideo::event_name(std::string_view event) const {
  return fmt::format("rewarded video '{}' {}", unit_, event);
}

}  // namespace velmaro::headless
