// The simulated display-ad service. Loads fill, fail or never fill as each unit's
// behaviour says; shown interstitials and rewarded videos stand on the shared ad screen.
#pragma once

#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/backends/headless/ad_behaviour.h"
#include "platform/backends/headless/ad_screen.h"
#include "platform/backends/headless/ads_config.h"
#include "platform/services/display_ads.h"

namespace velmaro::headless {

struct DisplayAdsState;

class HeadlessDisplayAds final : public DisplayAds {
 public:
  // The screen must outlive the service.
  HeadlessDisplayAds(const DisplayAdsConfig& config, AdScreen& screen);
  ~HeadlessDisplayAds() override;
  HeadlessDisplayAds(const HeadlessDisplayAds&) = delete;
  HeadlessDisplayAds& operator=(const HeadlessDisplayAds&) = delete;

  std::shared_ptr<BannerView> create_banner_view(std::string_view unit_id, AdSize size,
                                                 AdPosition position) override;
  std::shared_ptr<Interstitial> create_interstitial(std::string_view unit_id) override;
  std::shared_ptr<RewardedVideo> rewarded_video() override;
  void begin_frame(double now_seconds) override;

  // For the headless script. Changing a unit's fill also decides again every load of that
  // unit still outstanding, counting its delay from now; ads already loaded stay loaded.
  void set_unit_fill(std::string_view unit, FillBehaviour fill);
  // Applies to showings that start later.
  void set_unit_ending(std::string_view unit, ShowEnding ending);

  // {"requests": [...], "banners": [...], "interstitials": [...], "rewarded_video": {...}}
  nlohmann::json snapshot() const;

 private:
  std::shared_ptr<DisplayAdsState> state_;
};

}  // namespace velmaro::headless
