// Which pairs of collision objects Bullet looks at, decided before any narrow phase runs.
//
//   - never two objects of the same body, and never two layers that do not interact;
//   - a mover meets the solid colliders of static and kinematic bodies and other movers;
//   - event objects meet when at least one is a trigger and not both are static, or when both
//     are solid and at least one belongs to a dynamic body;
//   - a character's ghost meets what may stop it: other characters, movers and the solid
//     colliders of static and kinematic bodies;
//   - no mover meets a body that gives way (BodyDesc::gives_way).
// A mover stands for all its solid colliders at once, so it passes when any of them would;
// install_child_filter then keeps the children of its compound to their own layers.
#pragma once

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

#include "platform/physics/body.h"

namespace velmaro::physics::detail {

bool should_pair(const ObjectTag& a, const ObjectTag& b);

class PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

// The collision dispatcher, which also says which pairs the solver answers: a character's ghost
// is stopped by a dynamic body (the controller's own sweeps and recovery) but never pushes it,
// so a parked car rests when walked into.
class ResponseDispatcher final : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsResponse(const btCollisionObject* body0, const btCollisionObject* body1) override;
};

// Sets Bullet's process-wide filters on compound children. They read only the tags on the
// shapes, so one setting serves every world.
void install_child_filter();

}  // namespace velmaro::physics::detail
