// The treadmill stations. Pressing the start button puts the on-foot character on the
// station's spot facing yaw 180, sets its animator's run or walk flag, swaps the start
// button for the stop button and takes user control away; stop clears the flag, hides the
// stop button and gives control back. The stations differ only in their Exercise.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"

namespace velmaro {

struct RunExercise {
  static constexpr const char* begin_operation = "run";
  static constexpr const char* animator_flag = "Run";
  static constexpr vec3 spot{-1.191f, 0.2616f, 15.393f};  // world position
};

struct WalkExercise {
  static constexpr const char* begin_operation = "walk";
  static constexpr const char* animator_flag = "Walk";
  static constexpr vec3 spot{-8.005f, 0.2616f, 15.393f};
};

template <class Exercise>
class FitnessStation : public Component {
 public:
  Ref<Object> button1;  // start
  Ref<Object> button2;  // stop
  Ref<Object> player;   // the on-foot character: its animator and user control

  void begin();  // registered as Exercise::begin_operation
  void stop();

  void on_start() override;
  void on_trigger_enter(const TriggerContact& contact) override;
  void on_trigger_leave(const TriggerContact& contact) override;
  static void describe(TypeBuilder<FitnessStation>& type);
};

extern template class FitnessStation<RunExercise>;
extern template class FitnessStation<WalkExercise>;

using FitnessRun = FitnessStation<RunExercise>;
using FitnessWalk = FitnessStation<WalkExercise>;

}  // namespace velmaro
