// The mount prompt on a horse's trigger volume: shown while the on-foot character is inside.
// It follows the last "Player" enter or leave; no count of who is inside is kept.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"

namespace velmaro {

class HorseControl : public Component {
 public:
  Ref<Object> sit;  // the mount prompt, a UI button

  void on_start() override;
  void on_trigger_enter(const TriggerContact& contact) override;
  void on_trigger_leave(const TriggerContact& contact) override;
  static void describe(TypeBuilder<HorseControl>& type);
};

}  // namespace velmaro
