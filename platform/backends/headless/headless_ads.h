// Both simulated ad networks and the ad screen they share, with the controls the headless
// script uses: what each unit and placement does, and how the ad on screen ends.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/backends/headless/ad_behaviour.h"
#include "platform/backends/headless/ad_screen.h"
#include "platform/backends/headless/ads_config.h"
#include "platform/backends/headless/headless_display_ads.h"
#include "platform/backends/headless/headless_video_ads.h"

namespace velmaro::headless {

class HeadlessAds {
 public:
  explicit HeadlessAds(const AdsConfig& config);
  const AdsConfig& config() const { return config_; }
  HeadlessDisplayAds& display() { return display_; }
  HeadlessVideoAds& video() { return video_; }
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
  HeadlessDisplayAds display_;
  HeadlessVideoAds video_;
};

}  // namespace velmaro::headless
