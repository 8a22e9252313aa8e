#include "platform/engine/math.h"

#include <cmath>
#include <glm/gtx/euler_angles.hpp>

namespace velmaro {

float wrap_degrees(float degrees) {
  if (!std::isfinite(degrees)) return degrees;
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  // fmod of a tiny negative value can round back up to exactly 360; -0 reads as 0.
  return wrapped >= 360.0f || wrapped == 0.0f ? 0.0f : wrapped;
}

quat rotation_from_euler(vec3 degrees) {
  const vec3 r = glm::radians(degrees);
  return glm::normalize(glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z)));
}

vec3 euler_from_rotation(quat rotation) {
  float yaw = 0, pitch = 0, roll = 0;
  glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(rotation)), yaw, pitch, roll);
  return {wrap_degrees(glm::degrees(pitch)), wrap_degrees(glm::degrees(yaw)),
          wrap_degrees(glm::degrees(roll))};
}

vec3 lerp_clamped(vec3 from, vec3 to, float factor) {
  // The ends are exact: from + (to - from) * 1 can miss `to` by a rounding.
  if (!(factor > 0.0f)) return from;
  if (factor >= 1.0f) return to;
  return from + (to - from) * factor;
}

}  // namespace velmaro
