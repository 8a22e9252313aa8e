// The ads config file (config/ads.json): the ad-unit ids and test device the game uses,
// the video-ad game id, and how each simulated unit and placement behaves.
//
//   test_device                      string, the test-device id the game adds to requests
//   display.banner_unit, .interstitial_unit, .rewarded_video_unit,
//          .standalone_banner_unit, .standalone_interstitial_unit        strings
//   display.banner_refresh_seconds   optional, default 60; 0 turns refreshing off
//   display.reward                   optional {type, amount}, carried by the rewarded event
//   display.default_behaviour        optional; for every unit not listed in display.units
//   display.units                    optional {unit id: behaviour}
//   video.game_id, video.default_placement                               strings
//   video.default_behaviour          optional; what a listed placement leaves out
//   video.placements                 {placement name: behaviour}, every placement offered
//
// A behaviour is {fill: "fills" | "fails" | "never", delay_seconds, ending: "wait" |
// "close" | "skip" | "finish" | "fail", ending_after_seconds}; every key is optional and a
// listed unit or placement takes what it leaves out from its network's default_behaviour
// (itself "fills" at once and "wait" when left out). Unknown keys are errors.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/services/display_ads.h"
#include "platform/simulated_ads/ad_behaviour.h"

namespace velmaro::simulated_ads {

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

}  // namespace velmaro::simulated_ads
