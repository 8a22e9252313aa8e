// The simulated rewarded video, one for the whole process. Each load names its unit; the
// unit's behaviour decides the fill and how a showing ends.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/display_ads.h"
#include "platform/simulated_ads/full_screen_display_ad.h"

namespace velmaro::simulated_ads {

class SimulatedRewardedVideo final : public RewardedVideo,
                                     public FullScreenDisplayAd<SimulatedRewardedVideo>,
                                     public std::enable_shared_from_this<SimulatedRewardedVideo> {
 public:
  explicit SimulatedRewardedVideo(std::weak_ptr<DisplayAdsState> state);

  void load(const AdRequest& request, std::string_view unit_id) override;
  bool is_loaded() const override { return loaded_; }
  void show() override;

  Subscription on_loaded(AdHandler handler) override;
  Subscription on_rewarded(RewardHandler handler) override;
  Subscription on_closed(AdHandler handler) override;
  void unsubscribe(Subscription subscription) override;

  // unit() is the unit of the last load; empty before one.
  nlohmann::json snapshot() const;

 private:
  friend class FullScreenDisplayAd<SimulatedRewardedVideo>;
  static constexpr const char* kKindName = "rewarded video";
  void end_showing(AdOutcome outcome);
  std::string event_name(std::string_view event) const;

  HandlerList<EarnedReward> rewarded_handlers_;
  HandlerList<> closed_handlers_;
};

}  // namespace velmaro::simulated_ads
