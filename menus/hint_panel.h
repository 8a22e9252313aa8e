// The controls hint of a first game: the panel shows in the first scene played until the
// player closes it (`Close`), and from then on never again, on this run or any later one
// (the store's "hint_closed" is 1). While it shows, `controls` reads the controls of what
// the player last used: the keyboard, a game controller or a touch screen.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"
#include "platform/engine/ui.h"
#include "platform/services/input.h"

namespace velmaro {

inline constexpr const char* kHintClosedKey = "hint_closed";

// The hint's words for the controls of a device.
std::string controls_hint(InputDevice device);

class HintPanel : public Component {
 public:
  Ref<Object> panel;
  Ref<UiText> controls;

  void Close();

  void on_start() override;
  void on_frame() override;
  static void describe(TypeBuilder<HintPanel>& type);
};

}  // namespace velmaro
