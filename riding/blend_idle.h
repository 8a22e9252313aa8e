// A state hook for the horse's idle: each entry picks a random idle variation through the
// float parameter "HorseFloat" and counts towards the horse falling asleep. Once the count
// passes the horse controller's threshold, the sleep flag is set and counting starts over.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"

namespace velmaro {

class BlendIdle : public Component {
 public:
  void on_state_enter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
};

}  // namespace velmaro
