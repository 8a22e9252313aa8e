// Where the broker sends the outcome of a rewarded ad. The economy's wallet builds on the
// ads, so it installs itself here when its types are registered instead of the ads
// depending on it.
#pragma once

namespace velmaro {

class World;

class RewardReceiver {
 public:
  virtual ~RewardReceiver() = default;
  virtual void reward(World& world) = 0;  // a rewarded ad earned its reward
  virtual void refuse(World& world) = 0;  // no rewarded ad could be shown
};

// The installed receiver; reading it before one is installed throws MissingReference.
RewardReceiver& reward_receiver();
// Null uninstalls. The receiver must outlive its installation.
void install_reward_receiver(RewardReceiver* receiver);

}  // namespace velmaro
