/*
 * Switches the animator's root motion off on state entry and on at exit, keeping no state of its
 * own.
 */
#include "riding/root_motion_off.h"

#include "platform/packages/animator.h"

namespace velmaro {

void RootMotionOff::on_state_enter(Animator& animator, const AnimatorStateInfo&, int) {
  animator.root_motion = false;
}

void RootMotionOff::on_state_leave(Animator& animator, const AnimatorStateInfo&, int) {
  animator.root_motion = true;
}

}  // namespace velmaro
