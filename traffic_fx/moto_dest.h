// Ties a traffic actor placed in the editor to the player's distance. On start it clones the
// template `myRoot` at its own pose. While the clone lives, the marker `pos` follows it; once
// the traffic manager's player is farther than `clearDistance` from the marker, the clone is
// removed and the template moved to where it was (1 unit higher, with its rotation), and the
// manager's live counts are lowered. Coming back within `clearDistance` of the marker clones
// the template there again and raises the counts back.
#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"

namespace velmaro {

class TrafficManager;

class MotoDest : public Component {
 public:
  float clearDistance = 200.0f;  // world units; the one threshold for removal and re-creation
  Ref<Object> myRoot;            // the actor's template, and the place of a removed actor
  std::int32_t ind = 0;          // 0 while a clone lives, 1 while the actor is removed
  Ref<Object> pos;               // the tracking marker distances are measured from
  bool human = false;            // counts as a person in the traffic manager
  bool vehicle = false;          // counts as a vehicle in the traffic manager

  void on_start() override;
  void on_frame() override;
  nlohmann::json dump_state() const override;
  static void describe(TypeBuilder<MotoDest>& type);

 private:
  void remove(TrafficManager& manager);
  void recreate(TrafficManager& manager);

  Ref<Object> ob;  // the live clone; stale while the actor is removed
};

}  // namespace velmaro
