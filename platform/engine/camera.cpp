/*
 * Derives the aspect ratio from the current screen size at each call, moves the camera by setting
 * its object's pose, and registers its editor fields through a type builder.
 */
#include "platform/engine/camera.h"

#include <nlohmann/json.hpp>

#include "platform/services/screen.h"
#include "platform/services/services.h"

namespace velmaro {

float Camera::aspect() const {
  const Screen& screen = services().screen();
  // Both sizes become floats before the division, so a 1920 by 1080 screen gives about 1.78 rather
  // than a whole number.
  return static_cast<float>(screen.width()) / static_cast<float>(screen.height());
}

void Camera::copy_pose_from(const Camera& other) {
  object().set_pose(other.object().position(), other.object().rotation());
}

nlohmann::json Camera::dump_state() const {
  return {{"main", main}, {"far_clip", far_clip}};
}

void Camera::describe(TypeBuilder<Camera>& type) {
  type.field("main", &Camera::main)
      .field("far_clip", &Camera::far_clip)
      .field("near_clip", &Camera::near_clip);
}

}  // namespace velmaro
