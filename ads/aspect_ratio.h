// The aspect-ratio selector: activates the editor-made panel that suits the screen's shape
// each time the broker's banner loads. Long-lived, reached through `Aspect_ratio::ratio`.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"

namespace velmaro {

class Aspect_ratio : public Component {
 public:
  // The registered selector: the first one created in the run. A later one destroys itself.
  static inline Ref<Aspect_ratio> ratio;

  Ref<Object> panel_18_9;  // aspect ratio 2.0 and above
  Ref<Object> panel_16_9;  // from 1.6 up to 2.0
  Ref<Object> panel_4_3;   // below 1.6, and not a number

  // Logs the class of the main camera's aspect ratio and activates its panel; never
  // deactivates one.
  void On_panel();

  void on_create() override;
  static void describe(TypeBuilder<Aspect_ratio>& type);
};

}  // namespace velmaro
