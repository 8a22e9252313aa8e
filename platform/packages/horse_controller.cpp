/*
 * Moves a horse by its rider's input and passes the resulting motion to the horse's animator.
 * mount seats the character and sets rider_animator, and dismount undoes both and sets the
 * character down beside the horse. Between them on_frame lets ride steer; with no rider or no
 * input it stops the horse. pace_ carries the speed from one frame to the next, while the gait
 * shown is worked out from the speed the horse really has.
 */
#include "platform/packages/horse_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/character_body.h"
#include "platform/engine/game_time.h"
#include "platform/packages/user_control.h"
#include "platform/services/input.h"
#include "platform/services/services.h"

namespace velmaro {
namespace {

// Slower than this the horse stands.
constexpr float kStandingSpeed = 0.1f;

// Indexed by the value of HorseGait in dump_state, so the order must match the enumeration.
constexpr const char* kGaitNames[] = {"stand", "walk", "trot", "canter", "gallop"};

}  // namespace

void HorseController::mount() {
  if (ridden()) return;
  Object& character = rider.get();
  Animator& animator = character.get<Animator>();
  // Off for as long as the ride lasts; dismount turns it on again.
  if (auto* control = character.find<UserControl>()) control->set_enabled(false);
  if (seat) {
    character.set_parent(&seat.get(), false);
    // A zero offset and the identity rotation (w comes first) put the character exactly on the
    // seat, turned as the seat is.
    character.set_local_position(vec3(0.0f));
    character.set_local_rotation(quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
  rider_animator = Ref<Animator>(&animator);
  if (!seated_parameter.empty()) animator.set_bool(seated_parameter, true);
  sleeping = false;
  sleep_counter = 0;
}

void HorseController::dismount() {
  if (!ridden()) return;
  // Taken from rider_animator rather than `rider`, so the character who mounted gets off even if
  // `rider` has been pointed elsewhere since.
  Object& character = rider_animator->object();
  if (!seated_parameter.empty()) rider_animator->set_bool(seated_parameter, false);
  rider_animator.reset();
  pace_ = 0.0f;
  if (auto* body = find<CharacterBody>()) body->set_walk_velocity(vec3(0.0f));
  // A character that has meanwhile been given another parent keeps it.
  if (seat && character.parent() == seat.get_or_null()) character.set_parent(nullptr, true);
  // Beside the horse at its hooves' height, so the rider stands on the ground it stands on.
  const Object& self = object();
  // Only the yaw is used, so a horse tilted by a slope still sets its rider down upright, and the
  // offset turns with the horse.
  const float yaw = self.euler_angles().y;
  const quat upright = rotation_from_euler({0.0f, yaw, 0.0f});
  character.set_pose(self.position() + upright * tuning.dismount_offset, upright);
  character.set_velocity(vec3(0.0f));
  if (auto* control = character.find<UserControl>()) control->set_enabled(true);
}

// Climbs from the target through its parents, so it answers for anything carried by the horse, not
// just the rider. A horse without a rider is passed over and the climb goes on.
const HorseController* horse_ridden_by(const Object& target) {
  for (const Object* o = &target; o; o = o->parent())
    if (const auto* horse = o->find<HorseController>(); horse && horse->ridden()) return horse;
  return nullptr;
}

// Each gait holds the speeds nearer its own than its neighbours', speeding up as slowing down:
// a horse gathering speed towards a gallop still trots at the trot's speed.
HorseGait HorseController::gait_at(float speed) const {
  if (speed < kStandingSpeed) return HorseGait::stand;
  // With a walk of 2 and a trot of 4 the border is 3: 2.9 walks and 3 trots. The tests run
  // upwards, so the tuned speeds must rise from walk to gallop or a gait is skipped.
  if (speed < 0.5f * (tuning.walk_speed + tuning.trot_speed)) return HorseGait::walk;
  if (speed < 0.5f * (tuning.trot_speed + tuning.canter_speed)) return HorseGait::trot;
  if (speed < 0.5f * (tuning.canter_speed + tuning.gallop_speed)) return HorseGait::canter;
  return HorseGait::gallop;
}

void HorseController::on_start() {
  if (services().settings_service) tuning = read_horse_tuning(services().settings());
}

void HorseController::on_frame() {
  if (auto* animator = find<Animator>()) animator->set_bool(sleep_parameter, sleeping);
  const float step = time().frame_step();
  if (ridden() && services().input_service) {
    ride(step);
  } else {
    // Without a rider or input the pace drops to zero at once; the braking rate applies only in
    // ride.
    pace_ = 0.0f;
    turn_ = 0.0f;
    if (auto* body = find<CharacterBody>()) body->set_walk_velocity(vec3(0.0f));
  }
  // With a body the measured velocity is shown, so a horse held by a wall does not appear to run;
  // without one, pace_ is all there is to go by. Vertical speed is left out below.
  const vec3 velocity = find<CharacterBody>() ? object().velocity() : object().forward() * pace_;
  show_motion(std::hypot(velocity.x, velocity.z), turn_);
}

void HorseController::ride(float step) {
  const Input& input = services().input();
  const glm::vec2 axis = input.move_axis();
  Object& self = object();
  auto* body = find<CharacterBody>();

  // A wall holds the horse back: it gathers speed again from what it really does.
  if (body)
    pace_ = std::min(pace_,
                     std::hypot(self.velocity().x, self.velocity().z) + tuning.acceleration * step);
  // Forward alone trots; held with run it gallops, with walk it walks.
  const float top = input.action_held("run")    ? tuning.gallop_speed
                    : input.action_held("walk") ? tuning.walk_speed
                                                : tuning.trot_speed;
  // Pulling back counts as 0, so the horse brakes to a stand and does not walk backwards.
  const float wanted = std::max(0.0f, axis.y) * top;
  // min and max stop the pace at the wanted speed: from 3.9 towards 4, a gain of 0.5 gives 4, not
  // 4.4.
  if (wanted > pace_)
    pace_ = std::min(wanted, pace_ + tuning.acceleration * step);
  else
    pace_ = std::max(wanted, pace_ - tuning.braking * step);

  turn_ = axis.x;
  if (turn_ != 0.0f) {
    // Turning does not depend on the pace, so a standing horse turns on the spot.
    const float yaw = self.euler_angles().y + turn_ * tuning.turn_speed * step;
    self.set_rotation(rotation_from_euler({0.0f, yaw, 0.0f}));
  }
  // Taken after the turn, so the horse already moves along its new heading in this frame.
  const vec3 velocity = self.forward() * pace_;
  if (body)
    body->set_walk_velocity(velocity);
  else
    self.set_position(self.position() + velocity * step);
}

void HorseController::show_motion(float speed, float turn) {
  // Set before the animator is looked up, so dump_state reports the right gait for a horse without
  // one.
  gait_ = gait_at(speed);
  auto* animator = find<Animator>();
  if (!animator) return;
  animator->set_float("Speed", speed);
  animator->set_float("Gait", static_cast<float>(gait_));
  animator->set_float("Turn", turn);
}

nlohmann::json HorseController::dump_state() const {
  return {{"rider", ridden() ? nlohmann::json(rider_animator->object().name()) : nullptr},
          {"gait", kGaitNames[static_cast<int>(gait_)]},
          {"sleep_counter", sleep_counter},
          {"sleep_threshold", sleep_threshold},
          {"sleeping", sleeping}};
}

void HorseController::describe(TypeBuilder<HorseController>& type) {
  type.field("rider_animator", &HorseController::rider_animator)
      .field("rider", &HorseController::rider)
      .field("seat", &HorseController::seat)
      .field("sleep_counter", &HorseController::sleep_counter)
      .field("sleep_threshold", &HorseController::sleep_threshold)
      .field("sleeping", &HorseController::sleeping)
      .field("sleep_parameter", &HorseController::sleep_parameter)
      .field("seated_parameter", &HorseController::seated_parameter)
      .operation("mount", &HorseController::mount)
      .operation("dismount", &HorseController::dismount);
}

}  // namespace velmaro
