/*
 * Shows the controls hint until the player closes it. on_start decides from the stored flag
 * whether the panel shows, on_frame keeps its words matched to the last used device, and Close
 * stores the flag and hides the panel.
 */
#include "menus/hint_panel.h"

#include "platform/services/preferences.h"
#include "platform/services/services.h"

namespace velmaro {

std::string controls_hint(InputDevice device) {
  switch (device) {
    case InputDevice::pad:
      return "Left stick: walk   A: jump   X: get in or out   B: pause";
    case InputDevice::touch:
      return "Thumb on the circle: walk   Drag on the right: look around";
    case InputDevice::keys:
      break;
  }
  return "W A S D: walk   Shift: run   Space: jump   E: get in or out   Esc: pause";
}

void HintPanel::Close() {
  Preferences& prefs = services().prefs();
  prefs.set_int(kHintClosedKey, 1);
  prefs.save();
  panel->set_active(false);
}

void HintPanel::on_start() {
  // Only a stored 1 hides the panel.
  panel->set_active(services().prefs().get_int(kHintClosedKey) != 1);
}

void HintPanel::on_frame() {
  if (!panel->active_self()) return;
  // Without an input service the keyboard's words are shown.
  const InputDevice device =
      services().input_service ? services().input().last_device() : InputDevice::keys;
  controls->text = controls_hint(device);
}

void HintPanel::describe(TypeBuilder<HintPanel>& type) {
  type.field("panel", &HintPanel::panel)
      .field("controls", &HintPanel::controls)
      .operation("Close", &HintPanel::Close);
}

}  // namespace velmaro
