/*
 * Shows and hides the mount button from trigger events, starting hidden.
 */
#include "riding/horse_control.h"

#include "platform/engine/contact.h"
#include "riding/riding_names.h"

namespace velmaro {

void HorseControl::on_start() {
  sit->set_active(false);
}

void HorseControl::on_trigger_enter(const TriggerContact& contact) {
  // Colliders with other tags are ignored here and on leaving, so they neither show nor hide the
  // button.
  if (contact.other.compare_tag(riding::kPlayerTag)) sit->set_active(true);
}

void HorseControl::on_trigger_leave(const TriggerContact& contact) {
  if (contact.other.compare_tag(riding::kPlayerTag)) sit->set_active(false);
}

void HorseControl::describe(TypeBuilder<HorseControl>& type) {
  type.field("sit", &HorseControl::sit);
}

}  // namespace velmaro
