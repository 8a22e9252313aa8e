/*
 * Compares this step's pairs with the touching pairs kept from the last step and appends the
 * events that follow. Pairs seen now give enter, stay or collision-begun events and are gathered
 * in a new map; kept pairs that did not make it into that map have ended. The new map then
 * replaces the old one, so update has to run once per step with the full set of pairs.
 */
#include "platform/physics/contact_tracker.h"

#include <algorithm>

namespace velmaro::physics::detail {
namespace {

bool overlaps(const RawContact& contact) {
  return contact.distance <= 0.0f;
}

bool any_overlap(const std::vector<RawContact>& contacts) {
  return std::any_of(contacts.begin(), contacts.end(), overlaps);
}

void add_trigger_events(TriggerPhase phase, const ColliderSnapshot& a, const ColliderSnapshot& b,
                        std::vector<TriggerEvent>& out) {
  out.push_back({phase, a.user_id, b.user_id, a.layer, b.layer});
  out.push_back({phase, b.user_id, a.user_id, b.layer, a.layer});
}

void add_collision_events(const PairObservation& pair, std::vector<CollisionEvent>& out) {
  std::vector<RawContact> touching;
  std::copy_if(pair.contacts.begin(), pair.contacts.end(), std::back_inserter(touching), overlaps);
  // Deepest contact first, since overlap distances are negative; equal depths keep their order, so
  // results stay repeatable.
  std::stable_sort(touching.begin(), touching.end(), [](const RawContact& x, const RawContact& y) {
    return x.distance < y.distance;
  });

  CollisionEvent from_a{pair.a.user_id,
                        pair.b.user_id,
                        pair.a.layer,
                        pair.b.layer,
                        {},
                        pair.b.body_velocity - pair.a.body_velocity,
                        pair.a.body_velocity};
  CollisionEvent from_b{pair.b.user_id,
                        pair.a.user_id,
                        pair.b.layer,
                        pair.a.layer,
                        {},
                        pair.a.body_velocity - pair.b.body_velocity,
                        pair.b.body_velocity};
  // Each side gets the point on the other collider and a normal pointing towards itself, hence the
  // flipped sign for b.
  for (const RawContact& contact : touching) {
    from_a.contacts.push_back({contact.on_b, contact.normal_on_b, contact.distance});
    from_b.contacts.push_back({contact.on_a, -contact.normal_on_b, contact.distance});
  }
  out.push_back(std::move(from_a));
  out.push_back(std::move(from_b));
}

}  // namespace

void ContactTracker::update(std::vector<PairObservation> seen, std::vector<TriggerEvent>& triggers,
                            std::vector<CollisionEvent>& collisions) {
  std::map<PairKey, Touching> now;
  for (const PairObservation& pair : seen) {
    PairKey key{pair.a.instance, pair.b.instance};
    bool was_touching = touching_.count(key) != 0;
    if (pair.a.trigger || pair.b.trigger) {
      if (!any_overlap(pair.contacts)) continue;
      add_trigger_events(was_touching ? TriggerPhase::stay : TriggerPhase::enter, pair.a, pair.b,
                         triggers);
    } else if (!was_touching) {
      if (!any_overlap(pair.contacts)) continue;
      add_collision_events(pair, collisions);
    } else if (pair.contacts.empty()) {
      // No contact is left, so the pair drops out of the new map and its next overlap counts as a
      // fresh collision. A gap of 0.01 that still has a contact keeps it touching.
      continue;
    }
    now.emplace(key, Touching{pair.a, pair.b});
  }
  // Leaves are told from the stored snapshots, as the colliders may be gone by now. Solid pairs
  // end without an event.
  for (const auto& [key, pair] : touching_) {
    if (now.count(key) != 0) continue;
    if (pair.a.trigger || pair.b.trigger) {
      add_trigger_events(TriggerPhase::leave, pair.a, pair.b, triggers);
    }
  }
  touching_ = std::move(now);
}

}  // namespace velmaro::physics::detail
