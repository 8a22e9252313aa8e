// The horse: who rides it, how it moves under its rider, and how sleepy it is.
//
// Mounting seats the `rider` object on `seat`, takes its animator as the rider's (with its
// boolean `seated_parameter` true, for its seated pose) and switches its on-foot control off;
// dismounting sets the rider down on the ground beside the horse
// (`tuning.dismount_offset`, in the horse's axes), upright, and gives control back.
//
// Ridden, the horse takes the same controls as the character on foot: forward gathers speed up
// to a trot, with "walk" held only to a walk, or with "run" held through the canter to a
// gallop; letting go or back slows it;
// left and right turn it. With a CharacterBody on its object the physics walks it, so walls stop
// it; without one it is moved directly. Every frame its animator gets the horse's real motion:
// "Speed" (planar, world units a second), "Gait" (0 stands, 1 walk, 2 trot, 3 canter, 4
// gallop: the gait of `tuning` whose speed is nearest) and "Turn" (-1 to 1).
//
// The sleep counter and threshold belong to whatever counts the horse's idle moments (a state
// hook); the sleep flag is passed on every frame to the horse's own animator as the boolean
// parameter `sleep_parameter`. A rider mounting wakes the horse.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"
#include "platform/packages/animator.h"
#include "platform/packages/play_tuning.h"

namespace velmaro {

enum class HorseGait { stand = 0, walk = 1, trot = 2, canter = 3, gallop = 4 };

class HorseController : public Component {
 public:
  Ref<Animator> rider_animator;  // the seated rider's animator; empty while nobody rides
  Ref<Object> rider;             // the on-foot character that mounts
  Ref<Object> seat;              // where the rider sits; none leaves the rider where it stands
  std::int32_t sleep_counter = 0;
  std::int32_t sleep_threshold = 10;
  bool sleeping = false;
  std::string sleep_parameter = "Sleep";
  std::string seated_parameter;  // the rider animator's boolean held true while seated
  HorseTuning tuning;            // from config/controls.json when the horse starts

  bool ridden() const { return rider_animator.alive(); }
  void mount();     // button target
  void dismount();  // button target

  // The gait whose speed is nearest `speed` (world units a second), standing below 0.1.
  HorseGait gait_at(float speed) const;
  HorseGait gait() const { return gait_; }
  // Whether the ridden horse goes or turns under its rider this frame.
  bool moving_or_turning() const { return ridden() && (pace_ > kStandingPace || turn_ != 0.0f); }

  void on_start() override;
  void on_frame() override;
  nlohmann::json dump_state() const override;
  static void describe(TypeBuilder<HorseController>& type);

 private:
  void ride(float step);
  void show_motion(float speed, float turn);

  static constexpr float kStandingPace = 0.1f;  // world units a second: slower stands

  float pace_ = 0.0f;  // the speed asked of the horse, world units a second
  float turn_ = 0.0f;
  HorseGait gait_ = HorseGait::stand;
};

// The horse that `target`, or one of its ancestors, rides on while it is ridden; or null.
const HorseController* horse_ridden_by(const Object& target);

}  // namespace velmaro
