/*
 * Sweeps a sphere in a straight line through Bullet's world and reports how far along the way it
 * first meets a solid. Bullet asks needsCollision about each candidate before testing its shape,
 * and addSingleResult then reduces the hits to one nearest fraction, which sweep_sphere turns into
 * an optional.
 */
#include "platform/physics/sphere_sweep.h"

#include <algorithm>

#include "platform/physics/body.h"
#include "platform/physics/bullet_math.h"

namespace velmaro::physics::detail {
namespace {

// Every collider has an event object of its own (body.h), dynamic bodies' included, so the
// sweep reads only those: the mover's compound would meet the same shapes twice.
class SolidSweep final : public btCollisionWorld::ConvexResultCallback {
 public:
  SolidSweep(std::uint32_t layer_mask, const std::vector<BodyId>& ignored)
      : layer_mask_(layer_mask), ignored_(ignored) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
    if (!tag || tag->role != ObjectRole::event_object || tag->trigger) return false;
    if ((tag->layer_bits & layer_mask_) == 0) return false;
    // A tag without a body has no id to look up, so the ignored list can't exclude it.
    return !tag->body ||
           std::find(ignored_.begin(), ignored_.end(), tag->body->id) == ignored_.end();
  }

  // Hits may arrive in any order, so the smallest is kept: 0.7, 0.4, then 0.5 leaves 0.4.
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
    if (result.m_hitFraction < m_closestHitFraction) m_closestHitFraction = result.m_hitFraction;
    return m_closestHitFraction;
  }

 private:
  std::uint32_t layer_mask_;
  const std::vector<BodyId>& ignored_;
};

}  // namespace

std::optional<float> sweep_sphere(const btCollisionWorld& world, const glm::vec3& from,
                                  const glm::vec3& to, float radius, std::uint32_t layer_mask,
                                  const std::vector<BodyId>& ignored) {
  const btSphereShape sphere(radius);
  btTransform start = btTransform::getIdentity();
  btTransform end = btTransform::getIdentity();
  start.setOrigin(to_bt(from));
  end.setOrigin(to_bt(to));
  SolidSweep sweep(layer_mask, ignored);
  world.convexSweepTest(&sphere, start, end, sweep);
  // The callback's fraction starts at 1, so 1 means no hit, and a touch exactly at the end counts
  // as none too.
  if (sweep.m_closestHitFraction >= 1.0f) return std::nullopt;
  return static_cast<float>(sweep.m_closestHitFraction);
}

}  // namespace velmaro::physics::detail
