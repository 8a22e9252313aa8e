// Where the outcome of a rewarded ad goes. The game's wallet builds on the ads, so the program
// that runs the game hands it to the world as a service instead of the ads depending on it.
#pragma once

namespace velmaro {

class World;

class RewardReceiver {
 public:
  virtual ~RewardReceiver() = default;
  virtual void reward(World& world) = 0;  // a rewarded ad earned its reward
  virtual void refuse(World& world) = 0;  // no rewarded ad could be shown
};

}  // namespace velmaro
