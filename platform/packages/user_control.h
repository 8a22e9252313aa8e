// The on-foot character's control: while enabled it walks the object along its facing and
// turns it about the vertical axis from held keys. Riding and the treadmill stations switch
// it off; others read its enabled flag to know whether the player steers on foot.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"

namespace velmaro {

class UserControl : public Component {
 public:
  float move_speed = 2.0f;    // world units a second
  float turn_speed = 120.0f;  // degrees a second
  std::string forward_key = "w";
  std::string back_key = "s";
  std::string left_key = "a";
  std::string right_key = "d";

  void on_frame() override;
  nlohmann::json dump_state() const override;
  static void describe(TypeBuilder<UserControl>& type);
};

}  // namespace velmaro
