// The full-screen ad in front of the game, shared by both ad networks: at most one at a
// time, from either network, until the script (later the player) ends it. Banners are not
// full-screen and never stand here.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/simulated_ads/ad_behaviour.h"

namespace velmaro::simulated_ads {

enum class AdNetwork { display, video };
enum class AdKind { interstitial, rewarded_video, video_placement };

std::string_view network_name(AdNetwork network);
std::string_view kind_name(AdKind kind);

using ShowingId = std::uint64_t;

struct ShownAd {
  AdNetwork network = AdNetwork::display;
  AdKind kind = AdKind::interstitial;
  std::string unit;  // ad-unit id, or placement name
  // Called once when the ad leaves the screen; the network queues the events of the end.
  std::function<void(AdOutcome)> on_end;
};

class AdScreen {
 public:
  // Puts the ad on screen. Refused (nothing happens) while another ad is on screen.
  std::optional<ShowingId> show(ShownAd ad, double now_seconds);

  bool is_showing() const { return current_.has_value(); }
  const ShownAd* current() const { return current_ ? &current_->ad : nullptr; }
  // When the ad on screen was shown, in the clock passed to show; 0 with none.
  double current_since() const { return current_ ? shows_[current_->id - 1].at : 0.0; }

  // Ends whatever is on screen; false when nothing is.
  bool end(AdOutcome outcome);
  // Ends that showing if it is still on screen; a timed ending the script overtook is moot.
  bool end(ShowingId showing, AdOutcome outcome);
  // Takes a network's ad off screen without an ending, when the network itself goes away.
  void withdraw(AdNetwork network);

  // {"on_screen": null or {network, kind, unit, since}, "shows": [{..., "outcome"}]}
  nlohmann::json snapshot() const;

 private:
  struct Current {
    ShowingId id;
    ShownAd ad;
  };
  struct Showing {
    AdNetwork network;
    AdKind kind;
    std::string unit;
    double at;
    std::optional<std::string> outcome;
  };

  std::optional<Current> current_;
  std::vector<Showing> shows_;  // every showing of the run, in order; the id is index + 1
};

}  // namespace velmaro::simulated_ads
