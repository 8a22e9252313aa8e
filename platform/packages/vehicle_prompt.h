// The prompts on a vehicle's trigger volume: the enter button shows while the on-foot
// character is inside and nobody drives, the leave button while the player drives. Like the
// mount prompt it follows the last "Player" enter or leave; no count of who is inside is kept.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"
#include "platform/packages/vehicle.h"

namespace velmaro {

class VehiclePrompt : public Component {
 public:
  Ref<Vehicle> vehicle;
  Ref<Object> enter_button;  // a UI button
  Ref<Object> leave_button;  // a UI button
  bool player_inside = false;

  void on_start() override;
  void on_frame() override;
  void on_trigger_enter(const TriggerContact& contact) override;
  void on_trigger_leave(const TriggerContact& contact) override;
  static void describe(TypeBuilder<VehiclePrompt>& type);
};

}  // namespace velmaro
