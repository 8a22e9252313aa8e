// The city-side door into an interior. When the player's body (the object `tuft`, by identity:
// a child's collider or any other object does nothing, whatever its tag) enters the door's
// trigger volume, it asks the ad broker for an ad, records the return point in the save slot
// and loads the interior `level`, replacing the city.
//
// The steps run in order and stop at the first that lacks what it needs: with no broker
// nothing happens; with no save slot the ad is asked for and the scene stays.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"

namespace velmaro {

class LoadHomeScene : public Component {
 public:
  Ref<Object> tuft;   // the player's body
  std::string level;  // the interior to load

  void on_trigger_enter(const TriggerContact& contact) override;
  static void describe(TypeBuilder<LoadHomeScene>& type);
};

}  // namespace velmaro
