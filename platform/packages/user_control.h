// The on-foot character's control: while enabled it walks the character where the move axis
// points, in the frame of `view` (the follow camera; without one, of the character's own
// facing), runs while "run" is held, jumps with "jump" or the Jump button, and turns the
// character towards where it walks. It gathers speed and slows at the tuning's acceleration
// and deceleration rather than in one frame. Riding, driving and the treadmill stations switch it
// off; others read its enabled flag to know whether the player steers on foot.
//
// With a CharacterBody on the object the physics walks it (blocked by walls, on the ground);
// without one the object is moved directly. The animator's "Walk" and "Run" flags follow how
// fast it really goes.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"
#include "platform/packages/play_tuning.h"

namespace velmaro {

class UserControl : public Component {
 public:
  Ref<Object> view;     // whose facing "forward" is; none: the character's own
  OnFootTuning tuning;  // from config/controls.json when the control starts

  void jump();  // button target: jumps at the next frame if standing

  void on_start() override;
  void on_frame() override;
  nlohmann::json dump_state() const override;
  static void describe(TypeBuilder<UserControl>& type);

 private:
  void turn_towards(vec3 direction, float step);
  // The walking velocity eased from the last one towards `wanted` over `step` seconds.
  vec3 eased(vec3 wanted, float step);
  void show_gait(float speed);

  bool jump_asked_ = false;
  vec3 walking_{0.0f};  // the velocity last asked for, world units a second
};

}  // namespace velmaro
