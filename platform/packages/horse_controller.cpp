#include "platform/packages/horse_controller.h"

#include "platform/packages/user_control.h"

namespace velmaro {

void HorseController::mount() {
  if (ridden()) return;
  Object& character = rider.get();
  Animator& animator = character.get<Animator>();
  if (auto* control = character.find<UserControl>()) control->set_enabled(false);
  if (seat) {
    character.set_parent(&seat.get(), false);
    character.set_local_position(vec3(0.0f));
    character.set_local_rotation(quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
  rider_animator = Ref<Animator>(&animator);
  sleeping = false;
  sleep_counter = 0;
}

void HorseController::dismount() {
  if (!ridden()) return;
  Object& character = rider_animator->object();
  rider_animator.reset();
  if (seat && character.parent() == seat.get_or_null()) character.set_parent(nullptr, true);
  if (auto* control = character.find<UserControl>()) control->set_enabled(true);
}

void HorseController::on_frame() {
  if (auto* animator = find<Animator>()) animator->set_bool(sleep_parameter, sleeping);
}

nlohmann::json HorseController::dump_state() const {
  return {{"rider", ridden() ? nlohmann::json(rider_animator->object().name()) : nullptr},
          {"sleep_counter", sleep_counter},
          {"sleep_threshold", sleep_threshold},
          {"sleeping", sleeping}};
}

void HorseController::describe(TypeBuilder<HorseController>& type) {
  type.field("rider_animator", &HorseController::rider_animator)
      .field("rider", &HorseController::rider)
      .field("seat", &HorseController::seat)
      .field("sleep_counter", &HorseController::sleep_counter)
      .field("sleep_threshold", &HorseController::sleep_threshold)
      .field("sleeping", &HorseController::sleeping)
      .field("sleep_parameter", &HorseController::sleep_parameter)
      .operation("mount", &HorseController::mount)
      .operation("dismount", &HorseController::dismount);
}

}  // namespace velmaro
