/*
 * Lets the player get in and out of a vehicle and drives its physics wheels. on_start() reads the
 * tuning for `kind` and hands the wheels to the physics; from then on on_frame() sends controls
 * there and copies the simulated wheel poses to the drawn ones. enter() and leave() move the
 * character between walking and the seat, and the status they set decides whether the keys or a
 * steady brake act on the wheels. Crashes count only while the player drives.
 */
#include "platform/packages/vehicle.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/engine/contact.h"
#include "platform/engine/game_time.h"
#include "platform/engine/shape.h"
#include "platform/engine/world.h"
#include "platform/packages/animator.h"
#include "platform/packages/lane_follower.h"
#include "platform/packages/renderer.h"
#include "platform/packages/user_control.h"
#include "platform/packages/vehicle_camera.h"
#include "platform/physics/physics_system.h"
#include "platform/services/input.h"
#include "platform/services/services.h"
#include "platform/services/settings.h"

namespace velmaro {
namespace {

constexpr float kRollingStill = 0.5f;  // metres a second: slower than this counts as stopped

bool any_held(const Input& input, const std::vector<std::string>& keys) {
  return std::any_of(keys.begin(), keys.end(),
                     [&](const auto& key) { return input.key_held(key); });
}

float radians(float degrees) {
  return degrees * 3.14159265358979f / 180.0f;
}

}  // namespace

// Copies the set-up fields only. Tuning, keys, wheel matches, steering and crash records are left
// out, so a clone gets its own from its own on_start().
Vehicle::Vehicle(const Vehicle& other)
    : Component(other),
      status(other.status),
      kind(other.kind),
      driver(other.driver),
      seat(other.seat),
      exit_offset(other.exit_offset),
      seated_parameter(other.seated_parameter),
      drawn_wheels(other.drawn_wheels) {}

float Vehicle::speed() const {
  return glm::length(velocity());
}

// Negative while rolling backwards; player_controls() relies on the sign to choose between braking
// and driving.
float Vehicle::forward_speed() const {
  return glm::dot(velocity(), object().forward());
}

bool Vehicle::on_all_wheels() const {
  const physics::PhysicsSystem* physics = physics::PhysicsSystem::of(world());
  const std::optional<physics::VehicleState> state =
      physics ? physics->vehicle_state(object()) : std::nullopt;
  return state && state->wheels_on_ground == static_cast<int>(state->wheels.size());
}

void Vehicle::on_start() {
  if (kind.empty()) return;
  const nlohmann::json& file = services().settings().file("vehicles");
  tuning_ = read_vehicle_tuning(file, kind);
  keys_ = read_drive_keys(file);
  if (tuning_->wheels.wheels.empty()) return;
  physics::PhysicsSystem* physics = physics::PhysicsSystem::of(world());
  const ObjectShape* shape = object().shape();
  if (!physics || !shape || !shape->body || shape->body->kind != BodyKind::dynamic) {
    // Without a dynamic body there is nothing to drive, so the wheels go, but the rest of the
    // tuning stays: enter() still reads driver_hidden from it.
    tuning_->wheels.wheels.clear();
    return;
  }
  // Kept because the tuning gives accelerations, while the physics takes forces.
  mass_ = shape->body->mass;
  physics->set_vehicle(object(), tuning_->wheels);
  match_drawn_wheels();
}

// Finds for each drawn wheel the physics wheels nearest to it, ignoring height. Equally near ones
// are all kept, so one mesh can stand for a pair: drawn at x 0 between wheels at x -0.8 and 0.8 of
// the same z, it matches both.
void Vehicle::match_drawn_wheels() {
  constexpr float kSameDistance = 1e-3f;
  const std::vector<physics::WheelDesc>& wheels = tuning_->wheels.wheels;
  drawn_wheel_matches_.assign(drawn_wheels.size(), {});
  for (std::size_t d = 0; d < drawn_wheels.size(); ++d) {
    const Object* drawn = drawn_wheels[d].get_or_null();
    if (!drawn) continue;
    const vec3 at = object().from_world(drawn->position());
    float nearest = std::numeric_limits<float>::infinity();
    for (std::size_t w = 0; w < wheels.size(); ++w) {
      const vec3 c = wheels[w].connection;
      const float across = std::hypot(at.x - c.x, at.z - c.z);
      // Only a clearly nearer wheel discards the earlier matches; one within the tolerance joins
      // them below.
      if (across < nearest - kSameDistance) {
        nearest = across;
        drawn_wheel_matches_[d].clear();
      }
      if (across <= nearest + kSameDistance) drawn_wheel_matches_[d].push_back(w);
    }
  }
}

void Vehicle::pose_drawn_wheels(const physics::PhysicsSystem& physics) {
  const std::optional<physics::VehicleState> state = physics.vehicle_state(object());
  if (!state) return;
  const Object& self = object();
  for (std::size_t d = 0; d < drawn_wheel_matches_.size(); ++d) {
    const std::vector<std::size_t>& matches = drawn_wheel_matches_[d];
    Object* drawn = drawn_wheels[d].get_or_null();
    if (!drawn || matches.empty()) continue;
    vec3 center(0.0f);
    for (std::size_t w : matches) {
      if (w >= state->wheels.size()) return;
      center += state->wheels[w].center;
    }
    // The mean puts a mesh that stands for two wheels midway between them; its rotation comes from
    // the first match alone.
    center /= static_cast<float>(matches.size());
    drawn->set_pose(self.to_world(center),
                    self.rotation() * state->wheels[matches.front()].rotation);
  }
}

void Vehicle::enter() {
  if (player_driven()) return;
  Object& character = driver.get();
  if (auto* control = character.find<UserControl>()) control->set_enabled(false);
  if (seat) {
    character.set_parent(&seat.get(), false);
    character.set_local_position(vec3(0.0f));
    character.set_local_rotation(quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
  // The figure stands; in a closed car it would stick out through the roof.
  if (tuning_ && tuning_->driver_hidden)
    if (auto* figure = character.find<Renderer>(); figure && figure->enabled()) {
      // Noted only when the figure was showing, so that leave() does not reveal one that something
      // else had hidden.
      figure->set_enabled(false);
      hid_driver_ = true;
    }
  if (auto* animator = character.find<Animator>(); animator && !seated_parameter.empty())
    animator->set_bool(seated_parameter, true);
  status = VehicleStatus::player;
  driven_by_player = this;
}

void Vehicle::leave() {
  if (!player_driven()) return;
  Object& character = driver.get();
  if (seat && character.parent() == seat.get_or_null()) character.set_parent(nullptr, true);
  const Object& self = object();
  // The offset turns with the vehicle, but the character takes only its yaw and so stands upright
  // beside a tilted car.
  character.set_pose(self.position() + self.rotation() * exit_offset,
                     rotation_from_euler({0.0f, self.euler_angles().y, 0.0f}));
  if (auto* control = character.find<UserControl>()) control->set_enabled(true);
  if (auto* animator = character.find<Animator>(); animator && !seated_parameter.empty())
    animator->set_bool(seated_parameter, false);
  if (hid_driver_)
    if (auto* figure = character.find<Renderer>()) figure->set_enabled(true);
  hid_driver_ = false;
  status = VehicleStatus::parked;
  // Another vehicle may have been entered since; its claim must stay.
  if (driven_by_player.get_or_null() == this) driven_by_player = nullptr;
}

void Vehicle::on_collision_begin(const Collision& collision) {
  if (!player_driven() || !services().settings_service) return;
  // What gives way (a pedestrian stepping aside) is no crash.
  if (collision.other.find<LaneFollower>() && !collision.other.find<Vehicle>()) return;
  // Height is left out, so landing hard on flat ground is no crash.
  const vec3 impact(collision.relative_velocity.x, 0.0f, collision.relative_velocity.z);
  const VehicleCamera crash = read_vehicle_camera(services().settings().file("vehicles"));
  const float speed = glm::length(impact);
  // Tested before the contact is recorded, so a slow touch does not hide a harder hit on the same
  // object in the same frame.
  if (speed < crash.crash_speed) return;
  // The body and the cabin are colliders of their own: a hit that reaches both is one crash.
  if (collision.other.id() == last_crash_other_ && time().frame_count() == last_crash_frame_)
    return;
  last_crash_other_ = collision.other.id();
  last_crash_frame_ = time().frame_count();
  crash_speed_ = speed;
  ++crashes_;
  const vec3 before = collision.velocity_before;
  // Sends the vehicle back the way it came: with a rebound of 0.2, a velocity of (10, -1, 4)
  // before the hit becomes -2 in x and -0.8 in z, and the present vertical speed is kept.
  object().set_velocity(vec3(-before.x, 0.0f, -before.z) * crash.rebound +
                        vec3(0.0f, object().velocity().y, 0.0f));
}

// Turns the held keys into forces and a steering angle. Throttle and brake each slow the vehicle
// first if it rolls the other way, then drive it; both together, or neither, leave only the
// rolling resistance.
physics::VehicleControls Vehicle::player_controls() {
  const VehicleTuning& t = *tuning_;
  physics::VehicleControls c;
  if (!services().input_service) {
    c.brake_force = mass_ * t.rolling_resistance;
    return c;
  }
  const Input& input = services().input();
  const float v = forward_speed();
  const bool throttle = any_held(input, keys_.throttle);
  const bool brake = any_held(input, keys_.brake);
  if (throttle && !brake) {
    // At -3 the throttle brakes; once the speed is within 0.5 of standing, it pushes forwards.
    if (v < -kRollingStill)
      c.brake_force = mass_ * t.deceleration();
    else if (v * kKmhPerMetreASecond < t.top_speed_kmh)
      c.engine_force = mass_ * t.acceleration();
  } else if (brake && !throttle) {
    if (v > kRollingStill)
      c.brake_force = mass_ * t.deceleration();
    else if (-v * kKmhPerMetreASecond < t.reverse_top_speed_kmh)
      c.engine_force = -mass_ * t.acceleration();
  } else {
    c.brake_force = mass_ * t.rolling_resistance;
  }
  if (any_held(input, keys_.handbrake)) {
    // The handbrake cuts the engine but leaves any brake force set above in place.
    c.engine_force = 0.0f;
    c.handbrake_force = mass_ * t.handbrake_deceleration;
  }
  const float steer =
      (any_held(input, keys_.right) ? 1.0f : 0.0f) - (any_held(input, keys_.left) ? 1.0f : 0.0f);
  const float limit = t.steer_limit_degrees(v);
  const float target = steer * limit;
  // At 90 degrees a second and a step of 0.02, the wheels turn by at most 1.8 degrees a frame.
  const float most = t.steer_rate_degrees * time().frame_step();
  steering_degrees_ += std::clamp(target - steering_degrees_, -most, most);
  // The limit depends on speed and can shrink faster than the wheels turn: at 30 degrees with a
  // new limit of 20, the step above reaches only 28.2 and this brings it to 20.
  steering_degrees_ = std::clamp(steering_degrees_, -limit, limit);
  c.steering = radians(steering_degrees_);
  return c;
}

void Vehicle::on_frame() {
  // A vehicle in traffic gets no controls from here, and its drawn wheels are not posed here
  // either.
  if (!has_wheels() || status == VehicleStatus::traffic) return;
  physics::PhysicsSystem* physics = physics::PhysicsSystem::of(world());
  if (!physics) return;
  physics::VehicleControls controls;
  if (player_driven()) {
    controls = player_controls();
  } else {
    // With nobody at the wheel, the steering is straightened and full braking holds the vehicle
    // where it was left.
    steering_degrees_ = 0.0f;
    controls.brake_force = mass_ * tuning_->deceleration();
  }
  physics->drive(object(), controls);
  pose_drawn_wheels(*physics);
}

nlohmann::json Vehicle::dump_state() const {
  nlohmann::json state = {{"status", static_cast<std::int32_t>(status)}};
  // The driver is tested as well, since the handle may be empty while the status still says
  // player.
  if (player_driven() && driver) state["driver"] = driver->name();
  if (has_wheels()) {
    state["speed_kmh"] = forward_speed() * kKmhPerMetreASecond;
    state["steering"] = steering_degrees_;
  }
  return state;
}

void Vehicle::describe(TypeBuilder<Vehicle>& type) {
  type.field("status", &Vehicle::status)
      .field("kind", &Vehicle::kind)
      .field("driver", &Vehicle::driver)
      .field("seat", &Vehicle::seat)
      .field("exit_offset", &Vehicle::exit_offset)
      .field("seated_parameter", &Vehicle::seated_parameter)
      .field("drawn_wheels", &Vehicle::drawn_wheels)
      .operation("enter", &Vehicle::enter)
      .operation("leave", &Vehicle::leave);
}

}  // namespace velmaro
