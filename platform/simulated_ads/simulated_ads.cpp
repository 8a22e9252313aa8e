/*
 * Passes one clock value to both networks each frame, display first, and gathers their snapshots
 * into one object.
 */
#include "platform/simulated_ads/simulated_ads.h"

namespace velmaro::simulated_ads {

SimulatedAds::SimulatedAds(const AdsConfig& config)
    : config_(config), display_(config_.display, screen_), video_(config_.video, screen_) {}

void SimulatedAds::begin_frame(double now_seconds) {
  display_.begin_frame(now_seconds);
  video_.begin_frame(now_seconds);
}

nlohmann::json SimulatedAds::snapshot() const {
  // The screen's own keys form the base; the two networks are added beside them.
  nlohmann::json result = screen_.snapshot();
  result["display"] = display_.snapshot();
  result["video"] = video_.snapshot();
  return result;
}

}  // namespace velmaro::simulated_ads
