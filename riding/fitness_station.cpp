/*
 * Runs a treadmill station as a cycle: entering the trigger offers the start button, begin() hands
 * the character to the exercise animation, and stop() returns control. Both operations are
 * registered by name for the buttons to reach, and the Exercise type supplies the name, flag and
 * spot.
 */
#include "riding/fitness_station.h"

#include "platform/engine/contact.h"
#include "platform/packages/animator.h"
#include "platform/packages/user_control.h"
#include "riding/riding_names.h"

namespace velmaro {
namespace {

constexpr vec3 kFacing{0.0f, 180.0f, 0.0f};  // Euler degrees: upright, turned half a turn

}  // namespace

template <class Exercise>
void FitnessStation<Exercise>::begin() {
  player->get<Animator>().set_bool(Exercise::animator_flag, true);
  player->set_position(Exercise::spot);
  player->set_euler_angles(kFacing);
  button2->set_active(true);
  button1->set_active(false);
  player->get<UserControl>().set_enabled(false);
}

template <class Exercise>
void FitnessStation<Exercise>::stop() {
  player->get<Animator>().set_bool(Exercise::animator_flag, false);
  button2->set_active(false);
  // The start button stays hidden after stopping; a new tagged entry into the trigger shows it
  // again.
  player->get<UserControl>().set_enabled(true);
}

template <class Exercise>
void FitnessStation<Exercise>::on_start() {
  button1->set_active(false);
  button2->set_active(false);
}

template <class Exercise>
void FitnessStation<Exercise>::on_trigger_enter(const TriggerContact& contact) {
  if (contact.other.compare_tag(riding::kPlayerTag)) button1->set_active(true);
}

template <class Exercise>
void FitnessStation<Exercise>::on_trigger_leave(const TriggerContact&) {
  button1->set_active(false);
}

template <class Exercise>
void FitnessStation<Exercise>::describe(TypeBuilder<FitnessStation>& type) {
  // The run station registers "run" and "stop", the walk station "walk" and "stop".
  type.field("button1", &FitnessStation::button1)
      .field("button2", &FitnessStation::button2)
      .field("player", &FitnessStation::player)
      .operation(Exercise::begin_operation, &FitnessStation::begin)
      .operation("stop", &FitnessStation::stop);
}

// The template bodies exist only here, so a new Exercise needs its own instantiation line or its
// users fail to link.
template class FitnessStation<RunExercise>;
template class FitnessStation<WalkExercise>;

}  // namespace velmaro
