// What the simulated display-ad service and the ads it hands out share: the queue of
// due work, the behaviours of the units, the log of requests and the ads themselves.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <spdlog/spdlog.h>

#include "platform/services/display_ads.h"
#include "platform/simulated_ads/ad_behaviour.h"
#include "platform/simulated_ads/ad_event_queue.h"
#include "platform/simulated_ads/ad_screen.h"
#include "platform/simulated_ads/ads_config.h"

namespace velmaro::simulated_ads {

class SimulatedBannerView;
class SimulatedInterstitial;
class SimulatedRewardedVideo;

std::string_view position_name(AdPosition position);

struct RequestRecord {
  std::string kind;  // "banner", "interstitial" or "rewarded_video"
  std::string unit;
  std::vector<std::string> test_devices;
  double at = 0;
  std::optional<AdSize> size;          // banners only
  std::optional<AdPosition> position;  // banners only
};

struct DisplayAdsState {
  DisplayAdsState(const DisplayAdsConfig& config, AdScreen& screen);

  void record_request(std::string_view kind, std::string_view unit, const AdRequest& request,
                      std::optional<AdSize> size = std::nullopt,
                      std::optional<AdPosition> position = std::nullopt);

  // Decides one load of `unit` from its behaviour: `settle` is called later with true for a
  // fill or false for a failure, and never for a unit that never fills.
  void post_load_outcome(std::string_view unit, std::function<void(bool filled)> settle);

  // Ends the showing by itself if the unit's behaviour says when.
  void post_timed_ending(std::string_view unit, ShowingId showing);

  AdEventQueue queue;
  AdScreen& screen;
  AdBehaviours behaviours;
  double banner_refresh_seconds;
  EarnedReward reward;
  std::vector<RequestRecord> requests;

  // Banners and the rewarded video stay for the run; an interstitial lives while the game
  // holds it.
  std::vector<std::shared_ptr<SimulatedBannerView>> banners;
  std::vector<std::weak_ptr<SimulatedInterstitial>> interstitials;
  std::shared_ptr<SimulatedRewardedVideo> rewarded_video;

 private:
  std::set<std::string, std::less<>> unlisted_units_reported_;
};

// Adds a handler unless it is empty.
template <class List, class Handler>
Subscription subscribe(List& list, Subscription& next, Handler handler,
                       std::string_view event_name) {
  if (!handler) {
    spdlog::error("display ads: an empty handler cannot be subscribed to the {} event", event_name);
    return 0;
  }
  list.add(next, std::move(handler));
  return next++;
}

}  // namespace velmaro::simulated_ads
