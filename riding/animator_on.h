// Holds the animator on its object still from the start until any collider enters the
// trigger volume, then lets it run for good.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"
#include "platform/packages/animator.h"

namespace velmaro {

class AnimatorON : public Component {
 public:
  void on_start() override;
  void on_trigger_enter(const TriggerContact& contact) override;

 private:
  Ref<Animator> anim;
};

}  // namespace velmaro
