// Reads this step's contacts between event objects (body.h) out of Bullet's manifolds, then
// empties those manifolds. Bullet keeps a contact point from step to step and does not check
// it again when the contact normal flips, so a body that passed through a thin volume could
// keep a stale point and leave a step late; read afresh, every step sees the shapes as they
// are. Event objects have no contact response, so nothing depends on their old points.
#pragma once

#include <vector>

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>

#include "platform/physics/contact_tracker.h"

namespace velmaro::physics::detail {

// Sorted by pair of collider instances.
std::vector<PairObservation> take_event_contacts(btDispatcher& dispatcher);

}  // namespace velmaro::physics::detail
