// Sparks on the player's vehicle: each collision that begins while the player drives, at
// 3 world units a second or faster (its speed just before the impact), against an object on
// layer 0, 10 or 13, clones `spark` at the first contact point. Every frame while the player
// drives, all sparks but the newest are destroyed.
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"

namespace velmaro {

class ColCalculate : public Component {
 public:
  Ref<Object> spark;  // the spark effect template

  ColCalculate() = default;
  // A copy takes the template only: the original's sparks and body stay its own.
  ColCalculate(const ColCalculate& other) : Component(other), spark(other.spark) {}

  void on_start() override;
  void on_collision_begin(const Collision& collision) override;
  void on_frame() override;
  nlohmann::json dump_state() const override;
  static void describe(TypeBuilder<ColCalculate>& type);

 private:
  Ref<Object> rig;                           // the own object while it has a rigid body
  std::vector<Ref<Object>> destroyparticle;  // sparks made and not yet destroyed, oldest first
};

}  // namespace velmaro
