// A simulated interstitial: fills, fails or never fills as its unit's behaviour says, and
// stands on the shared ad screen while shown.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/backends/headless/full_screen_display_ad.h"
#include "platform/services/display_ads.h"

namespace velmaro::headless {

class HeadlessInterstitial final : public Interstitial,
                                   public FullScreenDisplayAd<HeadlessInterstitial>,
                                   public std::enable_shared_from_this<HeadlessInterstitial> {
 public:
  HeadlessInterstitial(std::string unit, std::weak_ptr<DisplayAdsState> state);

  void load(const AdRequest& request) override;
  bool is_loaded() const override { return loaded_; }
  void show() override;
  void destroy() override;

  Subscription on_loaded(AdHandler handler) override;
  Subscription on_closed(AdHandler handler) override;
  void unsubscribe(Subscription subscription) override;

  nlohmann::json snapshot() const;

 private:
  friend class FullScreenDisplayAd<HeadlessInterstitial>;
  static constexpr const char* kKindName = "interstitial";
  void end_showing(AdOutcome outcome);
  std::string event_name(std::string_view event) const;

  bool destroyed_ = false;
  HandlerList<> closed_handlers_;
};

}  // namespace velmaro::headless
