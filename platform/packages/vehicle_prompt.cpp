#include "platform/packages/vehicle_prompt.h"

#include "platform/engine/contact.h"

namespace velmaro {
namespace {
constexpr const char* kPlayerTag = "Player";
}

void VehiclePrompt::on_start() {
  enter_button->set_active(false);
  leave_button->set_active(false);
}

// Polled rather than set on enter and leave: entering and leaving the vehicle changes what
// shows while the character stays inside the volume.
void VehiclePrompt::on_frame() {
  const bool driving = vehicle->player_driven();
  enter_button->set_active(player_inside && !driving);
  leave_button->set_active(driving);
}

void VehiclePrompt::on_trigger_enter(const TriggerContact& contact) {
  if (contact.other.compare_tag(kPlayerTag)) player_inside = true;
}

void VehiclePrompt::on_trigger_leave(const TriggerContact& contact) {
  if (contact.other.compare_tag(kPlayerTag)) player_inside = false;
}

void VehiclePrompt::describe(TypeBuilder<VehiclePrompt>& type) {
  type.field("vehicle", &VehiclePrompt::vehicle)
      .field("enter_button", &VehiclePrompt::enter_button)
      .field("leave_button", &VehiclePrompt::leave_button)
      .field("player_inside", &VehiclePrompt::player_inside);
}

}  // namespace velmaro
