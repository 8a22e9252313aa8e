/*
 * Passes a press of "use" to the listed buttons in order and stops once one responds, so one press
 * cannot also trigger a later button.
 */
#include "platform/packages/use_key.h"

#include "platform/engine/ui_pointer.h"
#include "platform/services/input.h"
#include "platform/services/services.h"

namespace velmaro {

void UseKey::on_frame() {
  if (!services().input_service || !services().input().action_pressed("use")) return;
  for (const Ref<Object>& button : buttons)
    if (button && button->active() && press_buttons(world(), button.get()) > 0) return;
}

void UseKey::describe(TypeBuilder<UseKey>& type) {
  type.field("buttons", &UseKey::buttons);
}

}  // namespace velmaro
