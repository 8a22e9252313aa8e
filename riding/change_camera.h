// Switches the follow camera on its own object between the riding and the walking mode, every
// frame, from one flag: whether the on-foot character's user control is enabled. Nothing
// remembers the mode; it is applied afresh each frame. While the player drives a vehicle the
// camera takes the driving distance and aim height of config/vehicles.json, and neither the
// jump control nor the riding panel shows: the vehicle's own dashboard does.
#pragma once

#include <optional>
#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"

#include "platform/packages/follow_camera.h"
#include "platform/packages/vehicle_camera.h"

namespace velmaro {

class ChangeCamera : public Component {
 public:
  Ref<Object> jump;        // the on-foot jump control
  Ref<Object> horsepanel;  // the riding control panel
  Ref<Object> Player;      // the on-foot character, carrying the user control

  void on_start() override;
  void on_frame() override;
  static void describe(TypeBuilder<ChangeCamera>& type);

 private:
  void Change1();  // riding mode
  void Change2();  // walking mode
  void Drive();    // driving mode

  Ref<FollowCamera> cam;
  std::optional<VehicleCamera> driving_;
};

}  // namespace velmaro
