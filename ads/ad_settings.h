// Where the ads' configuration lives (config/ads.json, described in
// platform/simulated_ads/ads_config.h), and the request every display-ad load carries.
#pragma once

#include <string>

#include "platform/services/display_ads.h"

namespace velmaro {

struct Services;

namespace ad_settings {
inline constexpr const char* kFile = "ads";
inline constexpr const char* kTestDevice = "/test_device";
inline constexpr const char* kBannerUnit = "/display/banner_unit";
inline constexpr const char* kInterstitialUnit = "/display/interstitial_unit";
inline constexpr const char* kRewardedVideoUnit = "/display/rewarded_video_unit";
inline constexpr const char* kStandaloneBannerUnit = "/display/standalone_banner_unit";
inline constexpr const char* kStandaloneInterstitialUnit = "/display/standalone_interstitial_unit";
inline constexpr const char* kVideoGameId = "/video/game_id";
}  // namespace ad_settings

// A setting of config/ads.json; throws naming the file and key when it is not a string.
std::string ad_setting(const Services& services, const char* pointer);

// A fresh request with the two test-device entries, the simulator's first, then the
// configured test device.
AdRequest game_ad_request(const Services& services);

}  // namespace velmaro
