// A sphere swept through the world's solid colliders: what a camera or a probe may not pass.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/vec3.hpp>

#include "platform/physics/physics_types.h"

namespace velmaro::physics::detail {

// The fraction (0 to 1) of the way from `from` to `to` at which a sphere of `radius` first
// touches a solid collider on one of the layers of `layer_mask`; none when nothing is in the
// way. Triggers, characters' own sweep shapes and the colliders of the bodies `ignored` never
// count.
std::optional<float> sweep_sphere(const btCollisionWorld& world, const glm::vec3& from,
                                  const glm::vec3& to, float radius, std::uint32_t layer_mask,
                                  const std::vector<BodyId>& ignored);

}  // namespace velmaro::physics::detail
