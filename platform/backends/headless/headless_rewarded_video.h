// The simulated rewarded video, one for the whole process. Each load names its unit; the
// unit's behaviour decides the fill and how a showing ends.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/backends/headless/display_ads_state.h"
#include "platform/backends/headless/handler_list.h"
#include "platform/backends/headless/load_state.h"
#include "platform/services/display_ads.h"

namespace velmaro::headless {

class HeadlessRewardedVideo final : public RewardedVideo,
                                    public std::enable_shared_from_this<HeadlessRewardedVideo> {
 public:
  explicit HeadlessRewardedVideo(std::weak_ptr<DisplayAdsState> state);

  void load(const AdRequest& request, std::string_view unit_id) override;
  bool is_loaded() const override { return loaded_; }
  void show() override;

  Subscription on_loaded(AdHandler handler) override;
  Subscription on_rewarded(RewardHandler handler) override;
  Subscription on_closed(AdHandler handler) override;
  void unsubscribe(Subscription subscription) override;

  const std::string& unit() const { return unit_; }  // of the last load; empty before one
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
  Subscription next_subscription_ = 1;
  HandlerList<> loaded_handlers_;
  HandlerList<EarnedReward> rewarded_handlers_;
  HandlerList<> closed_handlers_;
};

}  // namespace velmaro::headless
