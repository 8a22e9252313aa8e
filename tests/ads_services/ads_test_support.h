// A small ads config for tests, and a capture of what the services log.
#pragma once

#include <memory>
#include <sstream>
#include <string>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "platform/simulated_ads/ads_config.h"

namespace velmaro::simulated_ads::testing {

// Every unit and placement fills one second after it is asked, and stays on screen until
// the test ends it; banners do not refresh.
inline AdsConfig small_config() {
  return parse_ads_config(nlohmann::json::parse(R"({
    "test_device": "device-1",
    "display": {
      "banner_unit": "banner-unit",
      "interstitial_unit": "interstitial-unit",
      "rewarded_video_unit": "rewarded-unit",
      "standalone_banner_unit": "scene-banner-unit",
      "standalone_interstitial_unit": "scene-interstitial-unit",
      "banner_refresh_seconds": 0,
      "reward": {"type": "coins", "amount": 5},
      "default_behaviour": {"fill": "fills", "delay_seconds": 1, "ending": "wait"},
      "units": {"banner-unit": {}, "interstitial-unit": {}, "rewarded-unit": {}}
    },
    "video": {
      "game_id": "game-1",
      "default_placement": "video",
      "default_behaviour": {"fill": "fills", "delay_seconds": 1, "ending": "wait"},
      "placements": {"video": {}, "rewardedVideo": {}}
    }
  })"),
                          "test config");
}

// Sends the default logger to a string for as long as it lives.
class LogCapture {
 public:
  LogCapture()
      : previous_(spdlog::default_logger()),
        logger_(std::make_shared<spdlog::logger>(
            "capture", std::make_shared<spdlog::sinks::ostream_sink_st>(stream_))) {
    logger_->set_pattern("%l %v");
    spdlog::set_default_logger(logger_);
  }
  ~LogCapture() { spdlog::set_default_logger(previous_); }

  std::string text() const { return stream_.str(); }

 private:
  std::ostringstream stream_;
  std::shared_ptr<spdlog::logger> previous_;
  std::shared_ptr<spdlog::logger> logger_;
};

}  // namespace velmaro::simulated_ads::testing
