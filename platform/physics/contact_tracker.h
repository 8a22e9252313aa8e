// Turns what each step's narrow phase saw into enter / stay / leave and collision-begun
// events, by comparing the touching pairs of colliders with those of the step before.
//
// A trigger pair touches while its shapes overlap (a contact at distance <= 0). A solid pair
// begins on its first overlap and then counts as touching for as long as the narrow phase
// keeps any contact for it, that is until the shapes part by more than Bullet's contact
// threshold; a body resting on the ground, whose distance jitters around zero, so begins once.
// Pairs are keyed by collider instance (body.h), not by user id: two colliders with
// the same id are two pairs, and a collider that left the world can still report its leave.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/physics_types.h"

namespace velmaro::physics::detail {

struct ColliderSnapshot {
  std::uint64_t instance = 0;
  UserId user_id = 0;
  Layer layer = 0;
  bool trigger = false;
  glm::vec3 body_velocity{0.0f};  // at the start of the step
};

struct RawContact {
  glm::vec3 on_a{0.0f};
  glm::vec3 on_b{0.0f};
  glm::vec3 normal_on_b{0.0f};  // from b towards a
  float distance = 0.0f;
};

// One pair of colliders as the narrow phase left it this step; a.instance < b.instance.
struct PairObservation {
  ColliderSnapshot a;
  ColliderSnapshot b;
  std::vector<RawContact> contacts;  // every contact point, touching or not
};

class ContactTracker {
 public:
  // `seen` holds every pair that has a contact point this step. Events are appended in the
  // order of the sort at the end of step (physics_world.cpp).
  void update(std::vector<PairObservation> seen, std::vector<TriggerEvent>& triggers,
              std::vector<CollisionEvent>& collisions);

 private:
  using PairKey = std::pair<std::uint64_t, std::uint64_t>;
  struct Touching {
    ColliderSnapshot a;
    ColliderSnapshot b;
  };

  std::map<PairKey, Touching> touching_;
};

}  // namespace velmaro::physics::detail
