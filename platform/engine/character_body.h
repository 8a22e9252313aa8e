// A character moved by the physics world's character controller instead of by its pose: it
// falls, stands on the ground, steps up kerbs and stairs, climbs slopes up to `max_slope`, and
// is stopped by every solid. It sits on an object with a kinematic body whose first solid
// collider (a capsule or a sphere) is the shape it walks by.
//
// Game code sets where it walks and asks for jumps; the physics system carries them out at its
// next step and writes back the pose, the velocity (Object::velocity) and whether it stands.
// Setting the object's position puts it there standing still (a teleport); turning it only
// turns it. A disabled character, or one whose object is carried by another body (the rider in
// its saddle), does not walk: it goes wherever its object is put.
#pragma once

#include <optional>

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"

namespace velmaro {

class CharacterBody : public Component {
 public:
  float step_height = 0.35f;     // world units it steps up without a jump
  float max_slope = 45.0f;       // degrees; steeper ground stops it like a wall
  float max_fall_speed = 55.0f;  // world units a second

  // World units a second; the vertical part is ignored. Whatever steers the character sets it
  // every frame: a walk not renewed for a whole frame lapses, so a control switched off (by a
  // treadmill, a vehicle) leaves the character standing.
  void set_walk_velocity(vec3 velocity) {
    walk_ = {velocity.x, 0.0f, velocity.z};
    renewed_ = true;
  }
  vec3 walk_velocity() const { return walk_; }
  // Leaves the ground at the next physics step fast enough to lift it `height` world units;
  // dropped unless the character stands then.
  void jump(float height) { jump_ = height; }
  // Whether it stood on the ground after the last physics step.
  bool grounded() const { return grounded_; }

  // For the physics system.
  std::optional<float> take_jump() { return std::exchange(jump_, std::nullopt); }
  void store_grounded(bool grounded) { grounded_ = grounded; }

  void on_frame() override;
  nlohmann::json dump_state() const override;
  static void describe(TypeBuilder<CharacterBody>& type);

 private:
  vec3 walk_{0.0f};
  bool renewed_ = false;
  std::optional<float> jump_;
  bool grounded_ = false;
};

}  // namespace velmaro
