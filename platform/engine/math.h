// Vector and rotation helpers. Y is up; Euler angles are in degrees and compose roll (Z)
// first, then pitch (X), then yaw (Y).
#pragma once

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace velmaro {

using glm::quat;
using glm::vec2;
using glm::vec3;

// Wraps an angle in degrees into [0, 360).
float wrap_degrees(float degrees);

// (pitch about X, yaw about Y, roll about Z), in degrees.
quat rotation_from_euler(vec3 degrees);
// Read back as (pitch, yaw, roll), each in [0, 360).
vec3 euler_from_rotation(quat rotation);

// Linear interpolation with the factor clamped to [0, 1].
vec3 lerp_clamped(vec3 from, vec3 to, float factor);

}  // namespace velmaro
