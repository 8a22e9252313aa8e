#include "platform/packages/user_control.h"

#include "platform/engine/game_time.h"
#include "platform/services/input.h"
#include "platform/services/services.h"

namespace velmaro {

void UserControl::on_frame() {
  // A run without input (a scripted one that only moves objects) has nothing to steer by.
  if (!services().input_service) return;
  const Input& input = services().input();
  const auto axis = [&](const std::string& plus, const std::string& minus) {
    return (input.key_held(plus) ? 1.0f : 0.0f) - (input.key_held(minus) ? 1.0f : 0.0f);
  };
  const float step = time().frame_step();
  const float turn = axis(right_key, left_key);
  const float walk = axis(forward_key, back_key);
  Object& self = object();
  if (turn != 0.0f)
    self.set_rotation(rotation_from_euler({0.0f, turn * turn_speed * step, 0.0f}) *
                      self.rotation());
  if (walk != 0.0f) self.set_position(self.position() + self.forward() * walk * move_speed * step);
}

nlohmann::json UserControl::dump_state() const {
  return {{"enabled", enabled()}};
}

void UserControl::describe(TypeBuilder<UserControl>& type) {
  type.field("move_speed", &UserControl::move_speed)
      .field("turn_speed", &UserControl::turn_speed)
      .field("forward_key", &UserControl::forward_key)
      .field("back_key", &UserControl::back_key)
      .field("left_key", &UserControl::left_key)
      .field("right_key", &UserControl::right_key);
}

}  // namespace velmaro
