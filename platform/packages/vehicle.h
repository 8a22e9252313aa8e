// A drivable vehicle: who drives it, and the speed of its rigid body.
//
// Entering seats the `driver` object on `seat` (carried along as its child), switches its
// on-foot control off and hands the held keys to the vehicle: each frame they set the rigid
// body's velocity along the vehicle's facing and turn it about the vertical axis. Leaving
// sets the driver down at `exit_offset` (in the vehicle's axes) and gives control back.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"

namespace velmaro {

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
  VehicleStatus status = VehicleStatus::empty;
  Ref<Object> driver;         // the on-foot character that drives it
  Ref<Object> seat;           // where the driver sits; none leaves the driver where it stands
  float drive_speed = 12.0f;  // world units a second
  float turn_speed = 60.0f;   // degrees a second
  vec3 exit_offset{-2.0f, 0.0f, 0.0f};
  std::string forward_key = "w";
  std::string back_key = "s";
  std::string left_key = "a";
  std::string right_key = "d";

  bool player_driven() const { return status == VehicleStatus::player; }
  // The rigid body's linear velocity, world units a second, as the physics system keeps it.
  vec3 velocity() const { return object().velocity(); }
  float speed() const;
  void enter();  // button target
  void leave();  // button target

  void on_frame() override;

  nlohmann::json dump_state() const override;
  static void describe(TypeBuilder<Vehicle>& type);
};

}  // namespace velmaro
