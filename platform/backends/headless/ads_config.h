// The ads config file (config/ads.json): the ad-unit ids and test device the game uses,
// the video-ad game id, and how each simulated unit and placement behaves.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/backends/headless/ad_behaviour.h"
#include "platform/services/display_ads.h"

namespace velmaro::headless {

// One message naming the file, the key and what is wrong with it.
class AdsConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct DisplayAdsConfig {
  std::string banner_unit;
  std::string interstitial_unit;
  std::string rewarded_video_unit;
  std::string standalone_banner_unit;
  std::string standalone_interstitial_unit;
  double banner_refresh_seconds = 60;  // 0: banners never refresh
  EarnedReward reward{"reward", 1};
  AdBehaviour default_behaviour;  // for units not listed
  AdBehaviours::Table units;
};

struct VideoAdsConfig {
  std::string game_id;
  std::string default_placement;
  AdBehaviour default_behaviour;   // what a listed placement leaves out
  AdBehaviours::Table placements;  // every placement the service offers
};

struct AdsConfig {
  std::string test_device;
  DisplayAdsConfig display;
  VideoAdsConfig video;
};

// `source` names the document in error messages.
AdsConfig parse_ads_config(const nlohmann::json& document, std::string_view source);
AdsConfig load_ads_config(const std::filesystem::path& file);

}  // namespace velmaro::headless
