// The simulated video-ad service. Once initialised with the configured game id it loads
// every configured placement as its behaviour says, and again after each showing.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/services/video_ads.h"
#include "platform/simulated_ads/ad_behaviour.h"
#include "platform/simulated_ads/ad_event_queue.h"
#include "platform/simulated_ads/ad_screen.h"
#include "platform/simulated_ads/ads_config.h"
#include "platform/simulated_ads/load_state.h"

namespace velmaro::simulated_ads {

class SimulatedVideoAds final : public VideoAds {
 public:
  // The screen must outlive the service.
  SimulatedVideoAds(const VideoAdsConfig& config, AdScreen& screen);
  ~SimulatedVideoAds() override;
  SimulatedVideoAds(const SimulatedVideoAds&) = delete;
  SimulatedVideoAds& operator=(const SimulatedVideoAds&) = delete;

  bool is_supported() const override { return true; }
  void initialise(std::string_view game_id, bool test_mode) override;
  bool is_initialised() const override { return initialised_; }

  bool is_ready() const override { return is_ready(default_placement_); }
  bool is_ready(std::string_view placement) const override;

  void show() override { show(default_placement_, nullptr); }
  void show(std::string_view placement) override { show(placement, nullptr); }
  void show(std::string_view placement, ShowResultHandler on_result) override;

  void begin_frame(double now_seconds) override { queue_.begin_frame(now_seconds); }

  // For the script; both throw std::invalid_argument for a placement the config
  // does not list. A placement still loading loads again under the new fill, counting its
  // delay from now; a ready one stays ready.
  void set_placement_fill(std::string_view placement, FillBehaviour fill);
  // Applies to showings that start later.
  void set_placement_ending(std::string_view placement, ShowEnding ending);

  // {"initialised", "game_id", "test_mode", "default_placement", "placements": {...}}
  nlohmann::json snapshot() const;

 private:
  struct Placement {
    bool ready = false;
    LoadState load;
  };

  Placement& placement_named(std::string_view name);
  void start_load(const std::string& name, Placement& placement);
  void end_showing(const std::string& name, AdOutcome outcome, const ShowResultHandler& on_result);
  void answer_later(const ShowResultHandler& on_result, std::string_view placement,
                    ShowResult result);

  AdScreen& screen_;
  AdEventQueue queue_;
  AdBehaviours behaviours_;
  std::string configured_game_id_;
  std::string default_placement_;
  std::map<std::string, Placement, std::less<>> placements_;
  bool initialised_ = false;
  bool accepted_ = false;  // initialised with the configured game id
  std::string game_id_;
  bool test_mode_ = false;
};

}  // namespace velmaro::simulated_ads
