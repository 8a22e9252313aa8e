/*
 * Turns Bullet's manifolds into one PairObservation per manifold that has contacts between two
 * event colliders, and empties each manifold it has read. Every pair is put in instance order with
 * its contacts flipped to match, and the list is then sorted, so the order in which Bullet holds
 * bodies and manifolds does not show in the pairs.
 */
#include "platform/physics/manifold_reader.h"

#include <algorithm>

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "platform/physics/body.h"
#include "platform/physics/bullet_math.h"

namespace velmaro::physics::detail {
namespace {

const ObjectTag* event_tag(const btCollisionObject* object) {
  const auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
  return tag != nullptr && tag->role == ObjectRole::event_object ? tag : nullptr;
}

ColliderSnapshot snapshot(const ObjectTag& tag) {
  const ColliderSlot& slot = tag.body->colliders[tag.collider];
  return {slot.instance, slot.desc.user_id, slot.desc.layer, slot.desc.trigger,
          tag.body->velocity_at_step_start};
}

}  // namespace

std::vector<PairObservation> take_event_contacts(btDispatcher& dispatcher) {
  std::vector<PairObservation> seen;
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    const ObjectTag* tag0 = event_tag(manifold->getBody0());
    const ObjectTag* tag1 = event_tag(manifold->getBody1());
    // A manifold skipped here is not cleared, so pairs with a mover or a character's ghost keep
    // their points.
    if (tag0 == nullptr || tag1 == nullptr || manifold->getNumContacts() == 0) continue;

    PairObservation pair{snapshot(*tag0), snapshot(*tag1), {}};
    // Instances 7 and 3 become 3 and 7. The points must then change sides too, and the normal is
    // negated so that it still points from b towards a.
    bool swapped = pair.a.instance > pair.b.instance;
    if (swapped) std::swap(pair.a, pair.b);
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      RawContact contact{to_glm(point.getPositionWorldOnA()), to_glm(point.getPositionWorldOnB()),
                         to_glm(point.m_normalWorldOnB), point.getDistance()};
      if (swapped) {
        std::swap(contact.on_a, contact.on_b);
        contact.normal_on_b = -contact.normal_on_b;
      }
      pair.contacts.push_back(contact);
    }
    manifold->clearManifold();
    seen.push_back(std::move(pair));
  }
  std::sort(seen.begin(), seen.end(), [](const PairObservation& x, const PairObservation& y) {
    return std::pair(x.a.instance, x.b.instance) < std::pair(y.a.instance, y.b.instance);
  });
  return seen;
}

}  // namespace velmaro::physics::detail
