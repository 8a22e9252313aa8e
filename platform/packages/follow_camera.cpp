/*
 * Places the camera's object each frame from two orbit angles and a gliding distance. on_start
 * prepares the look limits and the obstacle mask that the frame's work relies on. on_frame applies
 * the look input and the swing behind a carrier before it builds the facing, so both count in the
 * same frame, and shortens the distance for solids before it sets the pose. The swing and the
 * crash shake share swing_, the vehicle camera settings, which is read when first needed.
 */
#include "platform/packages/follow_camera.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/engine/game_time.h"
#include "platform/packages/horse_controller.h"
#include "platform/packages/vehicle.h"
#include "platform/packages/vehicle_camera.h"
#include "platform/physics/physics_system.h"
#include "platform/services/input.h"
#include "platform/services/services.h"
#include "platform/services/settings.h"

namespace velmaro {

// Members left out here take their default values, so a copy begins unplaced, without a shake and
// with no obstacle mask until its own on_start. A new editor field has to be added to this list,
// or copies lose it.
FollowCamera::FollowCamera(const FollowCamera& other)
    : Component(other),
      target(other.target),
      distance(other.distance),
      aim_offset(other.aim_offset),
      distance_rate(other.distance_rate),
      cursor_visible(other.cursor_visible),
      orbit_yaw(other.orbit_yaw),
      orbit_pitch(other.orbit_pitch),
      look_limits(other.look_limits) {}

void FollowCamera::add_start_step_first(std::function<void()> step) {
  start_steps_.insert(start_steps_.begin(), std::move(step));
}

void FollowCamera::on_start() {
  // A copy: a step may add further steps, which then wait for no later start.
  const auto steps = start_steps_;
  for (const auto& step : steps) step();
  cursor_shown_ = cursor_visible;
  // Read after the steps have run, so a rotation that a step gives the camera is the one the orbit
  // starts from.
  const vec3 angles = object().euler_angles();
  orbit_yaw = angles.y;
  orbit_pitch = angles.x;
  if (services().settings_service) look_limits = read_camera_tuning(services().settings());
  obstacle_mask_ = 0;
  if (auto* physics = physics::PhysicsSystem::of(world())) {
    const auto& names = physics->physics().config().layer_names;
    for (const std::string& layer : look_limits.obstacle_layers) {
      const auto found = std::find(names.begin(), names.end(), layer);
      if (found == names.end())
        throw std::runtime_error("config/controls.json: camera.obstacle_layers: \"" + layer +
                                 "\" is no layer of config/physics.json");
      // Bit n stands for the layer at index n of the physics configuration: index 3 adds 8.
      obstacle_mask_ |= 1u << (found - names.begin());
    }
  }
}

void FollowCamera::follow_look() {
  if (!services().input_service) return;
  const glm::vec2 look = services().input().look_axis();
  if (look.x == 0.0f && look.y == 0.0f) return;
  // Adding 360 before fmod keeps a left turn through zero in range: 10 with a look of -30 gives
  // 340.
  orbit_yaw = std::fmod(orbit_yaw + look.x + 360.0f, 360.0f);
  // The rotation read back from the object gives pitch in [0, 360): up is past 270.
  const float pitch = orbit_pitch > 180.0f ? orbit_pitch - 360.0f : orbit_pitch;
  orbit_pitch = std::clamp(pitch - look.y, look_limits.pitch_min, look_limits.pitch_max);
}

vec3 FollowCamera::aim_point() const {
  return target->position() + aim_offset;
}

void FollowCamera::on_frame() {
  follow_look();
  const vec3 aim = aim_point();
  // The first frame takes the full distance at once; otherwise the camera would glide out from 0,
  // inside its aim point.
  if (!placed_) {
    placed_ = true;
    placed_distance_ = distance;
  } else {
    // At a rate of 5 a frame of 0.1 seconds closes half the gap. The clamp to 1 keeps a long frame
    // from overshooting: 0.3 seconds would give 1.5.
    const float rate = distance_rate * time().frame_step();
    placed_distance_ += (distance - placed_distance_) * std::clamp(rate, 0.0f, 1.0f);
  }
  swing_behind_carrier();
  const quat facing = rotation_from_euler({orbit_pitch, orbit_yaw, 0.0f});
  keep_out_of_solids(aim, facing);
  // `facing` turns +Z into the viewing direction, so stepping back along it leaves the aim point
  // straight ahead. The shake is added to the position only, so it does not build up from frame to
  // frame.
  object().set_pose(aim - facing * vec3(0, 0, 1) * placed_distance_ + crash_shake(), facing);
}

// Fades in a straight line: a shake of 0.4 with a quarter of its time left gives 0.1.
float FollowCamera::shake() const {
  if (shake_left_ <= 0.0f || !swing_) return 0.0f;
  return shake_ * shake_left_ / std::max(swing_->shake_seconds, 1e-3f);
}

vec3 FollowCamera::crash_shake() {
  if (const Vehicle* vehicle = player_vehicle_carrying(target.get())) {
    // Comparing counts makes one hit start one shake, however many frames pass before the next. A
    // new hit during a shake starts it again at its own strength.
    if (vehicle->crashes() != crashes_seen_) {
      crashes_seen_ = vehicle->crashes();
      if (!swing_) swing_ = read_vehicle_camera(services().settings().file("vehicles"));
      shake_ = swing_->shake_per_speed * vehicle->crash_speed();
      shake_left_ = swing_->shake_seconds;
    }
  }
  // Outside the vehicle check, so a shake already begun plays out even after the target has left
  // the vehicle.
  if (shake_left_ <= 0.0f || !swing_) return vec3(0.0f);
  shake_left_ = std::max(0.0f, shake_left_ - time().frame_step());
  const float amplitude = shake();
  const float t = static_cast<float>(time().now()) * 40.0f;
  return amplitude * vec3(std::sin(t * 1.7f), std::sin(t * 2.3f + 1.0f), std::sin(t * 1.3f + 2.0f));
}

// The vehicle is asked first, the horse only when no vehicle carries the target. A vehicle below
// min_speed leaves the orbit alone, and a horse turns only the yaw, so the pitch stays with the
// player.
void FollowCamera::swing_behind_carrier() {
  const Object* carrier = nullptr;
  bool tilt = false;
  if (const Vehicle* vehicle = player_vehicle_carrying(target.get())) {
    if (!swing_) swing_ = read_vehicle_camera(services().settings().file("vehicles"));
    if (vehicle->forward_speed() >= swing_->min_speed) carrier = &vehicle->object();
    tilt = carrier != nullptr;
  } else if (const HorseController* horse = horse_ridden_by(target.get())) {
    if (!swing_) swing_ = read_vehicle_camera(services().settings().file("vehicles"));
    if (horse->moving_or_turning()) carrier = &horse->object();
  }
  if (!carrier) return;
  const float fraction = std::clamp(swing_->rate * time().frame_step(), 0.0f, 1.0f);
  orbit_yaw = swung_yaw(orbit_yaw, carrier->euler_angles().y, fraction);
  if (!tilt) return;
  // The rotation read back from the object gives pitch in [0, 360): up is past 270.
  const float pitch = orbit_pitch > 180.0f ? orbit_pitch - 360.0f : orbit_pitch;
  // With 350 read as -10, going halfway to a pitch of 10 gives 0; from 350 itself it would give
  // 180.
  orbit_pitch = pitch + (swing_->pitch - pitch) * fraction;
}

void FollowCamera::keep_out_of_solids(vec3 aim, const quat& facing) {
  const auto* physics = physics::PhysicsSystem::of(world());
  if (!physics || obstacle_mask_ == 0 || placed_distance_ <= 0.0f) return;
  const vec3 wanted = aim - facing * vec3(0, 0, 1) * placed_distance_;
  const auto hit = physics->sphere_cast(aim, wanted, look_limits.obstacle_radius, obstacle_mask_,
                                        target.get_or_null());
  // The hit is a fraction of the sweep: at distance 5 a hit of 0.4 leaves 2. It is stored in
  // placed_distance_ so that the next frames glide out from there.
  if (hit) placed_distance_ *= *hit;
}

nlohmann::json FollowCamera::dump_state() const {
  return {{"target", target ? nlohmann::json(target->name()) : nullptr},
          {"distance", distance},
          {"placed_distance", placed_distance_},
          {"aim_height", aim_offset.y},
          {"aim_offset", {aim_offset.x, aim_offset.y, aim_offset.z}},
          {"orbit_yaw", orbit_yaw},
          {"orbit_pitch", orbit_pitch},
          {"cursor_shown", cursor_shown_}};
}

void FollowCamera::describe(TypeBuilder<FollowCamera>& type) {
  type.field("target", &FollowCamera::target)
      .field("distance", &FollowCamera::distance)
      .field("aim_offset", &FollowCamera::aim_offset)
      .field("distance_rate", &FollowCamera::distance_rate)
      .field("cursor_visible", &FollowCamera::cursor_visible)
      .field("orbit_yaw", &FollowCamera::orbit_yaw)
      .field("orbit_pitch", &FollowCamera::orbit_pitch);
}

}  // namespace velmaro
