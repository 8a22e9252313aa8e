// The Bullet objects behind one world, set up for a scene of many still trigger volumes and
// few moving bodies: objects that do not move keep their bounding boxes from one step to the
// next, and the tree of static boxes is not re-balanced every step.
#pragma once

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>
#include <glm/vec3.hpp>

#include "platform/physics/pair_filter.h"

namespace velmaro::physics::detail {

struct BulletScene {
  explicit BulletScene(const glm::vec3& gravity);
  ~BulletScene();
  BulletScene(const BulletScene&) = delete;
  BulletScene& operator=(const BulletScene&) = delete;

  btDefaultCollisionConfiguration collision_config;
  ResponseDispatcher dispatcher{&collision_config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &collision_config};
  PairFilter filter;
  btGhostPairCallback ghost_pairs;  // keeps characters' ghosts told of their pairs
};

}  // namespace velmaro::physics::detail
