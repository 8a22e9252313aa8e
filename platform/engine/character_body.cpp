/*
 * Ends a walk that was not renewed since the previous frame hook, and exposes the character's
 * state and tuning fields.
 */
#include "platform/engine/character_body.h"

namespace velmaro {

void CharacterBody::on_frame() {
  // Reading the flag also clears it: a walk set before this call survives it, but the next call
  // zeroes the walk unless it was set again in between.
  if (!std::exchange(renewed_, false)) walk_ = vec3(0.0f);
}

nlohmann::json CharacterBody::dump_state() const {
  return {{"grounded", grounded_}, {"walk", {walk_.x, walk_.y, walk_.z}}};
}

void CharacterBody::describe(TypeBuilder<CharacterBody>& type) {
  type.field("step_height", &CharacterBody::step_height)
      .field("max_slope", &CharacterBody::max_slope)
      .field("max_fall_speed", &CharacterBody::max_fall_speed);
}

}  // namespace velmaro
