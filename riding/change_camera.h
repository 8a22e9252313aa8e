// Switches the follow camera on its own object between the riding and the walking mode, every
// frame, from one flag: whether the on-foot character's user control is enabled. Nothing
// remembers the mode; it is applied afresh each frame.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"
#include "platform/packages/follow_camera.h"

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

  Ref<FollowCamera> cam;
};

}  // namespace velmaro
