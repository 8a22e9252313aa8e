// Traffic that keeps to a lane: when it starts, the actor is put on the nearest `TrafficLane`
// of its `lane` kind, at the lane's nearest point and facing along it, so that nothing stands
// in the air or off its lane. Every frame it moves on along the lane at up to its cruising
// speed, and brakes for what is ahead of it: any other lane follower, vehicle or the on-foot
// character ("Player") within its look-ahead, in a corridor either side of its line, so that
// it stops `gap` short of it. It never moves closer than half the gap.
//
// Speeds come from config: a "road" follower with a `Vehicle` drives as that vehicle's kind in
// config/vehicles.json (top speed, 0 to 50 km/h, braking distance); the gaps, corridors and
// look-aheads, and the pedestrians' walking, are config/traffic.json's.
//
// A vehicle that runs into it pushes it aside, off the vehicle's path; it finds its way back
// to its lane within a second or two.
#pragma once

#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"
#include "platform/packages/traffic_lane.h"

namespace velmaro {

struct LaneMotion {
  float speed = 1.4f;         // cruising, metres a second
  float acceleration = 1.0f;  // metres a second²
  float deceleration = 3.0f;  // metres a second²
  float gap = 1.0f;           // metres left between it and what is ahead when it stops
  float lookahead = 10.0f;    // metres ahead it watches
  float corridor = 1.0f;      // metres to either side of its line that count as ahead
};

class LaneFollower : public Component {
 public:
  std::string lane = "road";  // the kind of lane it keeps to

  LaneFollower() = default;
  LaneFollower(const LaneFollower& other) : Component(other), lane(other.lane) {}

  float speed() const { return speed_; }
  // Half its length along its lane, from its first collider.
  float reach() const;
  // How far above the lane its origin rides, so that its first collider stands on the lane.
  float height() const;

  void on_start() override;
  void on_frame() override;
  void on_collision_begin(const Collision& collision) override;
  nlohmann::json dump_state() const override;
  static void describe(TypeBuilder<LaneFollower>& type);

 private:
  // The free distance ahead to the nearest actor in its corridor, less both reaches.
  float clear_ahead() const;
  void place();

  Ref<TrafficLane> on_;
  std::optional<LaneMotion> motion_;
  float along_ = 0.0f;
  float speed_ = 0.0f;
  vec3 aside_{0.0f};  // how far it was pushed off its lane, world units
};

}  // namespace velmaro
