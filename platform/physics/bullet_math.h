// Conversions between the world's glm values and Bullet's.
#pragma once

#include <LinearMath/btTransform.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/physics_types.h"

namespace velmaro::physics::detail {

inline btVector3 to_bt(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}
// btQuaternion takes w last, while glm's constructor takes it first, so the components can't be
// passed on in one fixed order.
inline btQuaternion to_bt(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline btTransform to_bt(const Pose& pose) {
  return btTransform(to_bt(pose.rotation), to_bt(pose.position));
}

inline glm::vec3 to_glm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
// The reverse reordering: w moves back to the front. Mixing the two up still compiles and gives a
// wrong rotation.
inline glm::quat to_glm(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}
inline Pose to_pose(const btTransform& t) {
  return {to_glm(t.getOrigin()), to_glm(t.getRotation())};
}

}  // namespace velmaro::physics::detail
