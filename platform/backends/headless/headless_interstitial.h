// A simulated interstitial: fills, fails or never fills as its unit's behaviour says, and
// stands on the shared ad screen while shown.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/backends/headless/display_ads_state.h"
#include "platform/backends/headless/handler_list.h"
#include "platform/backends/headless/load_state.h"
#include "platform/services/display_ads.h"

namespace velmaro::headless {

class HeadlessInterstitial final : public Interstitial,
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

  const std::string& unit() const { return unit_; }
  // Decides an outstanding load again, after the unit's behaviour changed.
  void reconsider_load();
  nlohmann::json snapshot() const;

 private:
  void start_load();
  void settle(LoadState::Generation generation, bool filled);
  void end_showing(AdOutcome outcome);
  std::string event_name(std::string_view event) const;

  std::string unit_;
  std::weak_ptr<DisplayAdsState> state_;
  LoadState load_;
  bool loaded_ = false;
  bool destroyed_ = false;
  Subscription next_subscription_ = 1;
  HandlerList<> loaded_handlers_;
  HandlerList<> closed_handlers_;
};

}  // namespace velmaro::headless
