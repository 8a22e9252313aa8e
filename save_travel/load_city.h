// The interior-side door back out. When the player's body (the object `tuft`, by identity)
// enters the door's trigger volume, it asks the ad broker for an ad and loads `scene`,
// replacing the interior. The save slot is not touched: the city's arrival placement reads
// the point the city door recorded. With no broker nothing happens.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"

namespace velmaro {

class LoadCity : public Component {
 public:
  Ref<Object> tuft;   // the player's body inside the interior
  std::string scene;  // the scene to load, the city for the interiors' exits

  void on_trigger_enter(const TriggerContact& contact) override;
  static void describe(TypeBuilder<LoadCity>& type);
};

}  // namespace velmaro
