// A drivable vehicle: who drives it, and the wheels it drives on.
//
// When it starts, a vehicle whose `kind` names an entry of config/vehicles.json with wheels,
// and that has a dynamic rigid body, hangs a raycast vehicle's wheels under that body. Each
// frame the wheels take their controls from whoever drives:
//   - the player (status 3): the held keys of the config's "keys" give throttle, brake and
//     reverse (the brake key brakes while rolling forwards and reverses once stopped),
//     handbrake and steering. The steering angle follows the keys at the kind's rate, and its
//     limit shrinks with speed; with no key held the vehicle coasts, slowed by its rolling
//     resistance. Above its top speed the engine gives nothing.
//   - nobody (status 0 or 1): the brakes are held, so a vehicle left rolling stops.
//   - the traffic AI (status 2): the wheels are left alone.
// Entering seats the `driver` object on `seat` (carried along as its child), sets its
// animator's boolean `seated_parameter` (its seated pose) and switches its on-foot control off.
// Leaving sets the driver down at `exit_offset` (in the vehicle's axes) and gives control back.
//
// The objects of `drawn_wheels` draw the wheels: each frame, while the vehicle has wheels in
// the world, each is posed where the raycast wheels it stands for are, on the ground, sprung,
// steered and spun. A drawn wheel stands for the wheels whose connections are nearest to where
// the scene put it across the body (a two-wheeler's drawn front wheel for both front wheels).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"
#include "platform/packages/vehicle_tuning.h"

namespace velmaro {

namespace physics {
class PhysicsSystem;
}

// Who drives the vehicle. Scenes write it as its number; 0 and 1 both mean nobody does.
enum class VehicleStatus : std::int32_t {
  empty = 0,
  parked = 1,
  traffic = 2,  // driven by the traffic AI
  player = 3,   // driven by the player
};

template <>
struct FieldCodec<VehicleStatus> {
  static std::string type() { return "vehicle status (0 to 3)"; }
  static std::string check(const nlohmann::json& v, const SceneRefs&) {
    if (!v.is_number_integer() || v.get<std::int64_t>() < 0 || v.get<std::int64_t>() > 3)
      return "expected a vehicle status from 0 to 3";
    return {};
  }
  static void assign(VehicleStatus& f, const nlohmann::json& v, const SceneRefs&) {
    f = static_cast<VehicleStatus>(v.get<std::int32_t>());
  }
  static nlohmann::json dump(VehicleStatus f) { return static_cast<std::int32_t>(f); }
  static void remap(VehicleStatus&, const CloneMap&) {}
};

class Vehicle : public Component {
 public:
  // The vehicle the player drives, while one does.
  static inline Ref<Vehicle> driven_by_player;

  VehicleStatus status = VehicleStatus::empty;
  std::string kind;    // an entry of config/vehicles.json; empty: no wheels
  Ref<Object> driver;  // the on-foot character that drives it
  Ref<Object> seat;    // where the driver sits; none leaves the driver where it stands
  vec3 exit_offset{-2.0f, 0.0f, 0.0f};
  std::string seated_parameter;  // the driver animator's boolean held true while it drives
  std::vector<Ref<Object>> drawn_wheels;

  Vehicle() = default;
  // A copy takes the editor fields; tuning, wheels and steering are made afresh at its start.
  Vehicle(const Vehicle& other);

  bool player_driven() const { return status == VehicleStatus::player; }
  // The rigid body's linear velocity, world units a second, as the physics system keeps it.
  vec3 velocity() const { return object().velocity(); }
  float speed() const;
  float forward_speed() const;  // along the vehicle's facing; negative when reversing
  bool has_wheels() const { return tuning_ && !tuning_->wheels.wheels.empty(); }
  // Whether every raycast wheel touched the ground at the last step.
  bool on_all_wheels() const;
  const std::optional<VehicleTuning>& tuning() const { return tuning_; }
  float steering_degrees() const { return steering_degrees_; }
  void enter();  // button target
  void leave();  // button target
  // The player's hard hits (config/vehicles.json's camera.crash_speed and faster): how many so
  // far, and the speed of the last, world units a second.
  int crashes() const { return crashes_; }
  float crash_speed() const { return crash_speed_; }

  void on_start() override;
  void on_frame() override;
  // A hard hit while the player drives rebounds the vehicle a little and is counted, once
  // however many of the vehicle's colliders it touches in the frame.
  void on_collision_begin(const Collision& collision) override;

  nlohmann::json dump_state() const override;
  static void describe(TypeBuilder<Vehicle>& type);

 private:
  physics::VehicleControls player_controls();
  void match_drawn_wheels();
  void pose_drawn_wheels(const physics::PhysicsSystem& physics);

  std::optional<VehicleTuning> tuning_;
  bool hid_driver_ = false;
  DriveKeys keys_;
  float mass_ = 0.0f;
  float steering_degrees_ = 0.0f;
  int crashes_ = 0;
  float crash_speed_ = 0.0f;
  std::uint64_t last_crash_other_ = 0;
  long last_crash_frame_ = -1;
  std::vector<std::vector<std::size_t>> drawn_wheel_matches_;  // raycast wheels per drawn wheel
};

}  // namespace velmaro
