// A simulated interstitial: fills, fails or never fills as its unit's behaviour says, and
// stands on the shared ad screen while shown.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/display_ads.h"
#include "platform/simulated_ads/full_screen_display_ad.h"

namespace velmaro::simulated_ads {

// Joins the public interstitial interface to a base template that takes this class as its
// parameter. The flag is_loaded() reads is inherited, while the destroyed flag and the closed
// handlers are kept here. An object has to be owned by a shared_ptr, because weak_from_this()
// gives an empty pointer otherwise.
class SimulatedInterstitial final : public Interstitial,
                                    public FullScreenDisplayAd<SimulatedInterstitial>,
                                    public std::enable_shared_from_this<SimulatedInterstitial> {
 public:
  SimulatedInterstitial(std::string unit, std::weak_ptr<DisplayAdsState> state);

  void load(const AdRequest& request) override;
  bool is_loaded() const override { return loaded_; }
  void show() override;
  void destroy() override;

  Subscription on_loaded(AdHandler handler) override;
  Subscription on_closed(AdHandler handler) override;
  void unsubscribe(Subscription subscription) override;

  nlohmann::json snapshot() const;

 private:
  // Without friendship the base template could not reach the private members below, and a call
  // from it to end_showing would not compile.
  friend class FullScreenDisplayAd<SimulatedInterstitial>;
  static constexpr const char* kKindName = "interstitial";
  void end_showing(AdOutcome outcome);
  std::string event_name(std::string_view event) const;

  bool destroyed_ = false;
  HandlerList<> closed_handlers_;
};

}  // namespace velmaro::simulated_ads
