/*
 * Keeps both ad services on one clock and one ad screen: each frame's time goes to display first,
 * then video, and their snapshots nest inside the screen's.
 */
#include "platform/backends/headless/headless_ads.h"

namespace velmaro::headless {

HeadlessAds::HeadlessAds(const AdsConfig& config)
    : config_(config), display_(config_.display, screen_), video_(config_.video, screen_) {}

void HeadlessAds::begin_frame(double now_seconds) {
  display_.begin_frame(now_seconds);
  video_.begin_frame(now_seconds);
}

nlohmann::json HeadlessAds::snapshot() const {
  nlohmann::json result = screen_.snapshot();
  result["display"] = display_.snapshot();
  result["video"] = video_.snapshot();
  return result;
}

}  // namespace velmaro::headless
