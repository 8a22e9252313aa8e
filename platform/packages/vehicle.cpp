#include "platform/packages/vehicle.h"

#include <nlohmann/json.hpp>

#include "platform/engine/game_time.h"
#include "platform/packages/user_control.h"
#include "platform/services/input.h"
#include "platform/services/services.h"

namespace velmaro {

float Vehicle::speed() const {
  return glm::length(velocity());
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
  status = VehicleStatus::player;
}

void Vehicle::leave() {
  if (!player_driven()) return;
  Object& character = driver.get();
  if (seat && character.parent() == seat.get_or_null()) character.set_parent(nullptr, true);
  const Object& self = object();
  character.set_pose(self.position() + self.rotation() * exit_offset,
                     rotation_from_euler({0.0f, self.euler_angles().y, 0.0f}));
  if (auto* control = character.find<UserControl>()) control->set_enabled(true);
  status = VehicleStatus::parked;
}

void Vehicle::on_frame() {
  if (!player_driven() || !services().input_service) return;
  const Input& input = services().input();
  const auto axis = [&](const std::string& plus, const std::string& minus) {
    return (input.key_held(plus) ? 1.0f : 0.0f) - (input.key_held(minus) ? 1.0f : 0.0f);
  };
  Object& self = object();
  const float turn = axis(right_key, left_key);
  if (turn != 0.0f)
    self.set_rotation(rotation_from_euler({0.0f, turn * turn_speed * time().frame_step(), 0.0f}) *
                      self.rotation());
  // Without a key held the vehicle stops: it has no engine to coast on.
  const vec3 drive = self.forward() * axis(forward_key, back_key) * drive_speed;
  self.set_velocity({drive.x, velocity().y, drive.z});
}

nlohmann::json Vehicle::dump_state() const {
  nlohmann::json state = {{"status", static_cast<std::int32_t>(status)}};
  if (player_driven() && driver) state["driver"] = driver->name();
  return state;
}

void Vehicle::describe(TypeBuilder<Vehicle>& type) {
  type.field("status", &Vehicle::status)
      .field("driver", &Vehicle::driver)
      .field("seat", &Vehicle::seat)
      .field("drive_speed", &Vehicle::drive_speed)
      .field("turn_speed", &Vehicle::turn_speed)
      .field("exit_offset", &Vehicle::exit_offset)
      .field("forward_key", &Vehicle::forward_key)
      .field("back_key", &Vehicle::back_key)
      .field("left_key", &Vehicle::left_key)
      .field("right_key", &Vehicle::right_key)
      .operation("enter", &Vehicle::enter)
      .operation("leave", &Vehicle::leave);
}

}  // namespace velmaro
