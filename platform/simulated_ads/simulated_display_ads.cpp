/*
 * Creates the display ads, and drives them through one shared state that this service owns.
 * Banners and interstitials point back to that state weakly, so one the game keeps after the
 * service has ended finds no state and its loads do nothing. Each frame advances the queue, from
 * which loads settle and events reach the game. Script changes go to the behaviour table first and
 * then to the ads still waiting.
 */
#include "platform/simulated_ads/simulated_display_ads.h"

#include <string>

#include "platform/simulated_ads/display_ads_state.h"
#include "platform/simulated_ads/simulated_banner_view.h"
#include "platform/simulated_ads/simulated_interstitial.h"
#include "platform/simulated_ads/simulated_rewarded_video.h"

namespace velmaro::simulated_ads {
namespace {

nlohmann::json request_json(const RequestRecord& request) {
  nlohmann::json entry = {{"kind", request.kind},
                          {"unit", request.unit},
                          {"test_devices", request.test_devices},
                          {"at", request.at}};
  // Size and position are left out of the entry, not written as null, when the request has none.
  if (request.size) {
    entry["size"] = {{"width", request.size->width}, {"height", request.size->height}};
  }
  if (request.position) entry["position"] = position_name(*request.position);
  return entry;
}

}  // namespace

SimulatedDisplayAds::SimulatedDisplayAds(const DisplayAdsConfig& config, AdScreen& screen)
    : state_(std::make_shared<DisplayAdsState>(config, screen)) {
  // Made in the body because it needs the finished shared state; the rest of the service uses this
  // pointer without checking it.
  state_->rewarded_video = std::make_shared<SimulatedRewardedVideo>(state_);
}

SimulatedDisplayAds::~SimulatedDisplayAds() {
  // The screen outlives this service, so the display network leaves it while the state is still
  // there.
  state_->screen.withdraw(AdNetwork::display);
}

std::shared_ptr<BannerView> SimulatedDisplayAds::create_banner_view(std::string_view unit_id,
                                                                    AdSize size,
                                                                    AdPosition position) {
  auto banner = std::make_shared<SimulatedBannerView>(std::string(unit_id), size, position, state_);
  // The list owns the banner, so one the game lets go of without destroying goes on refreshing and
  // still appears in snapshots.
  state_->banners.push_back(banner);
  return banner;
}

std::shared_ptr<Interstitial> SimulatedDisplayAds::create_interstitial(std::string_view unit_id) {
  // The list does not own interstitials, so entries whose ad is gone are cleared out here, before
  // it grows again.
  std::erase_if(state_->interstitials, [](const auto& held) { return held.expired(); });
  auto interstitial = std::make_shared<SimulatedInterstitial>(std::string(unit_id), state_);
  state_->interstitials.push_back(interstitial);
  return interstitial;
}

std::shared_ptr<RewardedVideo> SimulatedDisplayAds::rewarded_video() {
  return state_->rewarded_video;
}

void SimulatedDisplayAds::begin_frame(double now_seconds) {
  state_->queue.begin_frame(now_seconds);
}

void SimulatedDisplayAds::set_unit_fill(std::string_view unit, FillBehaviour fill) {
  // The new fill must be stored before the loops, because a reconsidered load reads it as it is
  // posted. For example, a load waiting on a unit that never fills has nothing queued; changing
  // the unit to fill after 2 seconds posts an outcome due 2 seconds from now.
  state_->behaviours.set_fill(unit, fill);
  for (const auto& banner : state_->banners) {
    if (banner->unit() == unit) banner->reconsider_load();
  }
  for (const auto& held : state_->interstitials) {
    auto interstitial = held.lock();
    if (interstitial && interstitial->unit() == unit) interstitial->reconsider_load();
  }
  if (state_->rewarded_video->unit() == unit) state_->rewarded_video->reconsider_load();
}

void SimulatedDisplayAds::set_unit_ending(std::string_view unit, ShowEnding ending) {
  state_->behaviours.set_ending(unit, ending);
}

nlohmann::json SimulatedDisplayAds::snapshot() const {
  nlohmann::json requests = nlohmann::json::array();
  for (const RequestRecord& request : state_->requests) requests.push_back(request_json(request));
  nlohmann::json banners = nlohmann::json::array();
  for (const auto& banner : state_->banners) banners.push_back(banner->snapshot());
  nlohmann::json interstitials = nlohmann::json::array();
  for (const auto& held : state_->interstitials) {
    // Expired entries can remain until the next interstitial is created, so they are skipped here.
    if (auto interstitial = held.lock()) interstitials.push_back(interstitial->snapshot());
  }
  return {{"requests", requests},
          {"banners", banners},
          {"interstitials", interstitials},
          {"rewarded_video", state_->rewarded_video->snapshot()}};
}

}  // namespace velmaro::simulated_ads
