// The Bullet shape of a collider. Each collider gets its own shape object, never shared with
// another collider, because the shape's user pointer names the collider (see pair_filter.h).
#pragma once

#include <memory>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "platform/physics/physics_types.h"

namespace velmaro::physics::detail {

std::unique_ptr<btCollisionShape> make_collider_shape(const ColliderShape& shape);

}  // namespace velmaro::physics::detail
