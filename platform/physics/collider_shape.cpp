/*
 * Turns a collider description into a newly allocated Bullet shape owned by the caller, converting
 * full sizes to the half sizes Bullet expects. Sizes are taken as already checked by
 * check_body_desc; just the capsule's straight part is clamped here.
 */
#include "platform/physics/collider_shape.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "platform/physics/bullet_math.h"

namespace velmaro::physics::detail {
namespace {

// Chosen by std::visit, so a new shape alternative without an overload here fails to compile.
struct ShapeMaker {
  std::unique_ptr<btCollisionShape> operator()(const BoxShape& box) const {
    return std::make_unique<btBoxShape>(to_bt(box.size * 0.5f));
  }
  std::unique_ptr<btCollisionShape> operator()(const SphereShape& sphere) const {
    return std::make_unique<btSphereShape>(sphere.radius);
  }
  // Our height runs tip to tip; Bullet's counts the straight part between the caps only.
  std::unique_ptr<btCollisionShape> operator()(const CapsuleShape& capsule) const {
    // Radius 0.5 and height 2 leave 1 of straight part. Height 0.6 would give -0.4, so it is
    // clamped to 0 and the capsule becomes a sphere 1 tall, higher than asked.
    float straight = std::max(0.0f, capsule.height - 2.0f * capsule.radius);
    switch (capsule.axis) {
      case Axis::x:
        return std::make_unique<btCapsuleShapeX>(capsule.radius, straight);
      case Axis::z:
        return std::make_unique<btCapsuleShapeZ>(capsule.radius, straight);
      case Axis::y:
        break;
    }
    return std::make_unique<btCapsuleShape>(capsule.radius, straight);
  }
  std::unique_ptr<btCollisionShape> operator()(const CylinderShape& cylinder) const {
    // Half extents again, with the cylinder's axis along y.
    return std::make_unique<btCylinderShape>(
        btVector3(cylinder.radius, cylinder.height * 0.5f, cylinder.radius));
  }
};

}  // namespace

std::unique_ptr<btCollisionShape> make_collider_shape(const ColliderShape& shape) {
  return std::visit(ShapeMaker{}, shape);
}

}  // namespace velmaro::physics::detail
