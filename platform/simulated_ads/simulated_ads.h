// The simulated ad networks, the stand-in for the real ad services behind platform/services/,
// and who may include it: the desktop backends' shared services and the window's tools that
// show and drive them, and the tests. Game code reaches them only through the display-ad and
// video-ad services.
//
// Both simulated ad networks and the ad screen they share, with the controls a script uses:
// what each unit and placement does, and how the ad on screen ends.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/simulated_ads/ad_behaviour.h"
#include "platform/simulated_ads/ad_screen.h"
#include "platform/simulated_ads/ads_config.h"
#include "platform/simulated_ads/simulated_display_ads.h"
#include "platform/simulated_ads/simulated_video_ads.h"

namespace velmaro::simulated_ads {

class SimulatedAds {
 public:
  explicit SimulatedAds(const AdsConfig& config);
  const AdsConfig& config() const { return config_; }
  SimulatedDisplayAds& display() { return display_; }
  SimulatedVideoAds& video() { return video_; }
  const AdScreen& screen() const { return screen_; }
  AdScreen& screen() { return screen_; }

  // The same as calling begin_frame on both services, display first; use one or the other.
  void begin_frame(double now_seconds);

  void set_unit_fill(std::string_view unit, FillBehaviour fill) {
    display_.set_unit_fill(unit, fill);
  }
  void set_unit_ending(std::string_view unit, ShowEnding ending) {
    display_.set_unit_ending(unit, ending);
  }
  void set_placement_fill(std::string_view placement, FillBehaviour fill) {
    video_.set_placement_fill(placement, fill);
  }
  void set_placement_ending(std::string_view placement, ShowEnding ending) {
    video_.set_placement_ending(placement, ending);
  }

  // End the ad on screen as the player would; false when there is none. Its events follow
  // at the start of the next frame. A display ad reports every end as closed, after
  // rewarded for a rewarded video that finished; a video placement reports finished,
  // skipped (closed counts as skipped) or failed to its result callback.
  bool close_ad() { return screen_.end(AdOutcome::closed); }
  bool skip_ad() { return screen_.end(AdOutcome::skipped); }
  bool finish_ad() { return screen_.end(AdOutcome::finished); }
  bool fail_ad() { return screen_.end(AdOutcome::failed); }

  // {"on_screen", "shows", "display": {...}, "video": {...}}
  nlohmann::json snapshot() const;

 private:
  AdsConfig config_;
  AdScreen screen_;  // before the services, which withdraw from it when they end
  SimulatedDisplayAds display_;
  SimulatedVideoAds video_;
};

}  // namespace velmaro::simulated_ads
