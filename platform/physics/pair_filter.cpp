/*
 * Decides from the tags on objects and shapes which pairs Bullet examines and which the solver
 * answers. The broadphase filter applies the full pairing rules, the child filter repeats the
 * layer test for single shapes in compounds, and the dispatcher drops the response between a
 * character and a mover. Tags are read through raw user pointers, so they must outlive the objects
 * and shapes that carry them.
 */
#include "platform/physics/pair_filter.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

namespace velmaro::physics::detail {
namespace {

const ObjectTag* tag_of(const btBroadphaseProxy* proxy) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return static_cast<const ObjectTag*>(object->getUserPointer());
}

bool layers_interact(const ObjectTag& a, const ObjectTag& b) {
  return (a.reach_mask & b.layer_bits) != 0 && (b.reach_mask & a.layer_bits) != 0;
}

bool child_shapes_interact(const btCollisionShape* shape0, const btCollisionShape* shape1) {
  const auto* a = static_cast<const ObjectTag*>(shape0->getUserPointer());
  const auto* b = static_cast<const ObjectTag*>(shape1->getUserPointer());
  // A shape without a tag has no layer to test, so it is let through.
  if (a == nullptr || b == nullptr) return true;
  return layers_interact(*a, *b);
}

// A character's ghost meets only what may stop it. Whether a body lets characters through
// changes while it is in the world (a rider mounts), so that is left to the ghost's sweeps
// (character_controller.h), not decided here once for the pair's life.
bool stops_character(const ObjectTag& other) {
  if (other.role != ObjectRole::event_object) return true;
  return !other.trigger && other.body->kind != BodyKind::dynamic;
}

}  // namespace

bool should_pair(const ObjectTag& a, const ObjectTag& b) {
  // A dynamic body's mover lies over its own event objects, so without the body test it would pair
  // with itself.
  if (a.body == b.body || !layers_interact(a, b)) return false;
  // Characters must be handled before movers: PhysicsSystem sets gives_way on characters, so the
  // mover rule below would drop the pair and a car would no longer stop a walker.
  if (a.role == ObjectRole::character) return stops_character(b);
  if (b.role == ObjectRole::character) return stops_character(a);
  if (a.role == ObjectRole::mover || b.role == ObjectRole::mover) {
    const ObjectTag& other = a.role == ObjectRole::mover ? b : a;
    if (other.role == ObjectRole::mover) return true;
    // A dynamic body's event objects are left out because its own mover already meets this one.
    return !other.trigger && other.body->kind != BodyKind::dynamic && !other.body->gives_way;
  }
  BodyKind kind_a = a.body->kind;
  BodyKind kind_b = b.body->kind;
  // Two fixed bodies never move against each other, so a trigger between them would have nothing
  // to report.
  if (a.trigger || b.trigger) return kind_a != BodyKind::fixed || kind_b != BodyKind::fixed;
  return kind_a == BodyKind::dynamic || kind_b == BodyKind::dynamic;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                         btBroadphaseProxy* proxy1) const {
  const ObjectTag* a = tag_of(proxy0);
  const ObjectTag* b = tag_of(proxy1);
  // An object without a tag pairs with nothing.
  return a != nullptr && b != nullptr && should_pair(*a, *b);
}

bool ResponseDispatcher::needsResponse(const btCollisionObject* body0,
                                       const btCollisionObject* body1) {
  const auto* a = static_cast<const ObjectTag*>(body0->getUserPointer());
  const auto* b = static_cast<const ObjectTag*>(body1->getUserPointer());
  if (a && b &&
      ((a->role == ObjectRole::character && b->role == ObjectRole::mover) ||
       (b->role == ObjectRole::character && a->role == ObjectRole::mover)))
    return false;
  return btCollisionDispatcher::needsResponse(body0, body1);
}

void install_child_filter() {
  gCompoundChildShapePairCallback = &child_shapes_interact;
  gCompoundCompoundChildShapePairCallback = &child_shapes_interact;
}

}  // namespace velmaro::physics::detail
