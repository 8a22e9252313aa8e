/*
 * Gates one animator through its enabled flag; later entries merely set it again.
 */
#include "riding/animator_on.h"

namespace velmaro {

void AnimatorON::on_start() {
  anim = Ref<Animator>(find<Animator>());
  anim->set_enabled(false);
}

void AnimatorON::on_trigger_enter(const TriggerContact&) {
  anim->set_enabled(true);
}

}  // namespace velmaro
