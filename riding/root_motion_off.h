// A state hook: root motion is off while its state plays and on once the state is left,
// whatever it was before. Entries and exits are not counted.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"

namespace velmaro {

class RootMotionOff : public Component {
 public:
  void on_state_enter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
  void on_state_leave(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace velmaro
