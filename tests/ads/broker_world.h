// A world with the ad components, a video-ad initialiser and a broker, whose rewards go to a
// log instead of a wallet.
#pragma once

#include <string>
#include <vector>

#include "ads/ads_types.h"
#include "platform/engine/ui.h"
#include "platform/services/rewards.h"
#include "tests/ads/ad_test_world.h"

namespace velmaro::testing {

inline const TypeRegistry& ads_test_types() {
  static const TypeRegistry registry = [] {
    TypeRegistry r;
    register_engine_types(r);
    register_ads_types(r);
    return r;
  }();
  return registry;
}

// "reward" or "refuse", in the order the broker reported them.
class RewardLog final : public RewardReceiver {
 public:
  void reward(World&) override { calls.push_back("reward"); }
  void refuse(World&) override { calls.push_back("refuse"); }
  std::vector<std::string> calls;
};

// What the ad services have ready once their first loads are through.
struct Ready {
  bool rewarded_video = true;      // the display-ad rewarded video
  bool interstitial = true;        // the broker's interstitial
  bool default_placement = true;   // video placement "video"
  bool rewarded_placement = true;  // video placement "rewardedVideo"
};

struct BrokerWorld : AdTestWorld {
  BrokerWorld() : AdTestWorld(ads_test_types()) { services.rewards_service = &rewards; }

  // Makes the broker and the initialiser, lets every load that is to fill do so, and leaves
  // the ads on screen until the test ends them.
  Ad& start(const Ready& ready = {}) {
    const auto fill = [](bool yes) {
      return simulated_ads::FillBehaviour{yes ? simulated_ads::FillMode::fills
                                              : simulated_ads::FillMode::never};
    };
    ads.set_unit_fill(config.display.rewarded_video_unit, fill(ready.rewarded_video));
    ads.set_unit_fill(config.display.interstitial_unit, fill(ready.interstitial));
    ads.set_placement_fill(config.video.default_placement, fill(ready.default_placement));
    ads.set_placement_fill("rewardedVideo", fill(ready.rewarded_placement));
    Ad& broker = add_broker();
    frames(1);
    settle();
    return broker;
  }
  // Long enough for any load of the config to fill; its events are delivered by then.
  void settle() { seconds(3); }

  RewardLog rewards;
};

}  // namespace velmaro::testing
