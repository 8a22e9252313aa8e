/*
 * Steers the on-foot character once a frame. The move axis is turned into the view's heading and
 * scaled to walking or running speed, and eased() brings the walking velocity towards it. That
 * velocity goes to the CharacterBody, or straight to the position without one, after which the
 * animator flags and the facing follow.
 */
#include "platform/packages/user_control.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/character_body.h"
#include "platform/engine/game_time.h"
#include "platform/packages/animator.h"
#include "platform/services/input.h"
#include "platform/services/services.h"

namespace velmaro {
namespace {

// Slower than this counts as standing, for the animator.
constexpr float kStandingSpeed = 0.1f;

float planar_speed(vec3 velocity) {
  return std::hypot(velocity.x, velocity.z);
}

}  // namespace

void UserControl::jump() {
  jump_asked_ = true;
}

void UserControl::on_start() {
  if (services().settings_service) tuning = read_on_foot_tuning(services().settings());
}

void UserControl::on_frame() {
  // A run without input (a scripted one that only moves objects) has nothing to steer by.
  if (!services().input_service) return;
  const Input& input = services().input();
  const float step = time().frame_step();
  Object& self = object();

  // Only the yaw is taken, so a camera that looks down does not steer the character into the
  // ground.
  const float yaw = (view ? view->euler_angles() : self.euler_angles()).y;
  const quat frame = rotation_from_euler({0.0f, yaw, 0.0f});
  const glm::vec2 axis = input.move_axis();
  const vec3 direction = frame * vec3(axis.x, 0.0f, axis.y);
  const bool running = input.action_held("run");
  const vec3 wanted = direction * (running ? tuning.run_speed : tuning.walk_speed);
  // The exchange stands first so that it clears the request even when the key is pressed too; a
  // jump asked for in the air is dropped, not kept for the landing.
  const bool jumping = std::exchange(jump_asked_, false) || input.action_pressed("jump");

  const vec3 velocity = eased(wanted, step);
  if (auto* body = find<CharacterBody>()) {
    body->set_walk_velocity(velocity);
    if (jumping && body->grounded()) body->jump(tuning.jump_height);
    show_gait(planar_speed(self.velocity()));
  } else {
    self.set_position(self.position() + velocity * step);
    show_gait(planar_speed(velocity));
  }
  turn_towards(direction, step);
}

vec3 UserControl::eased(vec3 wanted, float step) {
  const vec3 gap = wanted - walking_;
  const float gap_length = glm::length(gap);
  const bool speeding_up = glm::dot(wanted, wanted) > glm::dot(walking_, walking_);
  const float rate = speeding_up ? tuning.acceleration : tuning.deceleration;
  // From rest towards 5 at a rate of 10 and a step of 0.1, each frame adds 1. A zero gap ends here
  // as well, which keeps the division below from dividing by zero.
  if (rate <= 0.0f || gap_length <= rate * step)
    walking_ = wanted;
  else
    walking_ += gap * (rate * step / gap_length);
  return walking_;
}

void UserControl::turn_towards(vec3 direction, float step) {
  if (glm::length(direction) < 1e-4f) return;
  Object& self = object();
  const float target = glm::degrees(std::atan2(direction.x, direction.z));
  const float current = self.euler_angles().y;
  // Takes the short way round: from 170 to -170 the difference of -340 becomes 20.
  float delta = std::remainder(target - current, 360.0f);
  if (tuning.turn_speed > 0.0f) {
    const float most = tuning.turn_speed * step;
    delta = std::clamp(delta, -most, most);
  }
  if (delta != 0.0f) self.set_rotation(rotation_from_euler({0.0f, current + delta, 0.0f}));
}

void UserControl::show_gait(float speed) {
  auto* animator = find<Animator>();
  if (!animator) return;
  const bool moving = speed > kStandingSpeed;
  // The switch lies halfway: walking at 2 and running at 6, "Run" shows above 4.
  const bool running = moving && speed > 0.5f * (tuning.walk_speed + tuning.run_speed);
  animator->set_bool("Walk", moving && !running);
  animator->set_bool("Run", running);
}

nlohmann::json UserControl::dump_state() const {
  return {{"enabled", enabled()}};
}

void UserControl::describe(TypeBuilder<UserControl>& type) {
  type.field("view", &UserControl::view).operation("jump", &UserControl::jump);
}

}  // namespace velmaro
