// A camera: whether it is the main one, its far clip plane, and its aspect ratio taken from
// the screen.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"

namespace velmaro {

class Camera : public Component {
 public:
  bool main = false;
  float far_clip = 1000.0f;  // world units
  float near_clip = 0.3f;

  // Width over height of the screen, in single precision.
  float aspect() const;
  // Takes the other camera's world pose.
  void copy_pose_from(const Camera& other);

  nlohmann::json dump_state() const override;
  static void describe(TypeBuilder<Camera>& type);
};

}  // namespace velmaro
