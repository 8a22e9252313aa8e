// A simulated banner view. It shows once loaded unless hidden, and after its first fill the
// service refreshes it every banner_refresh_seconds, each refresh a load of its own.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/display_ads.h"
#include "platform/simulated_ads/display_ads_state.h"
#include "platform/simulated_ads/handler_list.h"
#include "platform/simulated_ads/load_state.h"

namespace velmaro::simulated_ads {

class SimulatedBannerView final : public BannerView,
                                  public std::enable_shared_from_this<SimulatedBannerView> {
 public:
  SimulatedBannerView(std::string unit, AdSize size, AdPosition position,
                      std::weak_ptr<DisplayAdsState> state);

  void load(const AdRequest& request) override;
  void hide() override { visible_ = false; }
  void show() override { visible_ = true; }
  void destroy() override;

  Subscription on_loaded(AdHandler handler) override;
  void unsubscribe(Subscription subscription) override;

  const std::string& unit() const { return unit_; }
  bool is_loaded() const { return loaded_; }
  bool is_visible() const { return visible_; }  // not hidden; on screen once loaded too
  bool on_screen() const { return visible_ && loaded_ && !destroyed_; }
  int refreshes() const { return refreshes_; }
  void reconsider_load();
  nlohmann::json snapshot() const;

 private:
  void start_load();
  void settle(LoadState::Generation generation, bool filled);
  void schedule_refresh();
  std::string event_name() const;

  std::string unit_;
  AdSize size_;
  AdPosition position_;
  std::weak_ptr<DisplayAdsState> state_;
  LoadState load_;
  bool loaded_ = false;
  bool visible_ = true;
  bool destroyed_ = false;
  int refreshes_ = 0;
  Subscription next_subscription_ = 1;
  HandlerList<> loaded_handlers_;
};

}  // namespace velmaro::simulated_ads
