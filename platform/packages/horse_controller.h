// The horse: who rides it and how sleepy it is.
//
// Mounting seats the `rider` object on `seat`, takes its animator as the rider's and switches
// its on-foot control off; dismounting gives control back. The sleep counter and threshold
// belong to whatever counts the horse's idle moments (a state hook); the sleep flag is passed
// on every frame to the horse's own animator as the boolean parameter `sleep_parameter`.
// A rider mounting wakes the horse.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"
#include "platform/packages/animator.h"

namespace velmaro {

class HorseController : public Component {
 public:
  Ref<Animator> rider_animator;  // the seated rider's animator; empty while nobody rides
  Ref<Object> rider;             // the on-foot character that mounts
  Ref<Object> seat;              // where the rider sits; none leaves the rider where it stands
  std::int32_t sleep_counter = 0;
  std::int32_t sleep_threshold = 10;
  bool sleeping = false;
  std::string sleep_parameter = "Sleep";

  bool ridden() const { return rider_animator.alive(); }
  void mount();     // button target
  void dismount();  // button target

  void on_frame() override;
  nlohmann::json dump_state() const override;
  static void describe(TypeBuilder<HorseController>& type);
};

}  // namespace velmaro
