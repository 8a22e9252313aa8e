#include "platform/physics/bullet_scene.h"

#include "platform/physics/bullet_math.h"

namespace velmaro::physics::detail {

BulletScene::BulletScene(const glm::vec3& gravity) {
  install_child_filter();
  world.setGravity(to_bt(gravity));
  world.getPairCache()->setOverlapFilterCallback(&filter);
  world.getPairCache()->setInternalGhostPairCallback(&ghost_pairs);
  world.setForceUpdateAllAabbs(false);
  // By default a share of the static tree is re-inserted every step, a cost that grows with
  // the number of static volumes although none of them moved.
  broadphase.m_fupdates = 0;
}

BulletScene::~BulletScene() {
  // The world's owner removes every object first; the pair cache must not call a filter
  // that is already gone while the world shuts down.
  world.getPairCache()->setOverlapFilterCallback(nullptr);
  world.getPairCache()->setInternalGhostPairCallback(nullptr);
}

}  // namespace velmaro::physics::detail
