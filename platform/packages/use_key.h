// The "use" action (E, a game controller's X) presses the first of `buttons` that shows, the
// way a click on it does: getting in and out of a vehicle and on and off the horse take the
// same path whether the player clicks the button or presses the key.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"

namespace velmaro {

class UseKey : public Component {
 public:
  std::vector<Ref<Object>> buttons;  // UI buttons, the first that shows wins

  void on_frame() override;
  static void describe(TypeBuilder<UseKey>& type);
};

}  // namespace velmaro
