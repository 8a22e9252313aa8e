// The simulated display-ad service. Loads fill, fail or never fill as each unit's
// behaviour says; shown interstitials and rewarded videos stand on the shared ad screen.
#pragma once

#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/services/display_ads.h"
#include "platform/simulated_ads/ad_behaviour.h"
#include "platform/simulated_ads/ad_screen.h"
#include "platform/simulated_ads/ads_config.h"

namespace velmaro::simulated_ads {

struct DisplayAdsState;

class SimulatedDisplayAds final : public DisplayAds {
 public:
  // The screen must outlive the service.
  SimulatedDisplayAds(const DisplayAdsConfig& config, AdScreen& screen);
  ~SimulatedDisplayAds() override;
  SimulatedDisplayAds(const SimulatedDisplayAds&) = delete;
  SimulatedDisplayAds& operator=(const SimulatedDisplayAds&) = delete;

  std::shared_ptr<BannerView> create_banner_view(std::string_view unit_id, AdSize size,
                                                 AdPosition position) override;
  std::shared_ptr<Interstitial> create_interstitial(std::string_view unit_id) override;
  std::shared_ptr<RewardedVideo> rewarded_video() override;
  void begin_frame(double now_seconds) override;

  // For the script. Changing a unit's fill also decides again every load of that
  // unit still outstanding, counting its delay from now; ads already loaded stay loaded.
  void set_unit_fill(std::string_view unit, FillBehaviour fill);
  // Applies to showings that start later.
  void set_unit_ending(std::string_view unit, ShowEnding ending);

  // {"requests": [...], "banners": [...], "interstitials": [...], "rewarded_video": {...}}
  nlohmann::json snapshot() const;

 private:
  std::shared_ptr<DisplayAdsState> state_;
};

}  // namespace velmaro::simulated_ads
