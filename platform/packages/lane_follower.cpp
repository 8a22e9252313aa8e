/*
 * Drives an actor along a lane by a single number, the distance travelled on it, from which its
 * pose is rebuilt every frame. Starting reads the motion settings and picks the lane; each frame
 * then turns the clear distance ahead into a speed, the speed into a step, and the step into a
 * pose. A collision records only a sideways offset, which the frames shrink and the pose adds in,
 * so a push never alters progress along the lane. Until starting has set both lane and motion, a
 * frame does nothing.
 */
#include "platform/packages/lane_follower.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/engine/contact.h"
#include "platform/engine/game_time.h"
#include "platform/engine/shape.h"
#include "platform/engine/world.h"
#include "platform/packages/vehicle.h"
#include "platform/services/services.h"
#include "platform/services/settings.h"

namespace velmaro {
namespace {

// Throws for a missing key, a non-number, zero or a negative, so the motion arithmetic can count
// on strictly positive values.
float setting(const nlohmann::json& entry, const std::string& where, const char* key) {
  if (!entry.contains(key) || !entry.at(key).is_number() ||
      !std::isfinite(entry.at(key).get<float>()) || entry.at(key).get<float>() <= 0.0f)
    throw std::runtime_error("config/traffic.json: " + where + "/" + key +
                             " must be a finite number above 0");
  return entry.at(key).get<float>();
}

LaneMotion read_motion(const Settings& settings, const Vehicle* vehicle) {
  const char* group = vehicle ? "vehicles" : "pedestrians";
  const nlohmann::json& file = settings.file("traffic");
  if (!file.contains(group) || !file.at(group).is_object())
    throw std::runtime_error(std::string("config/traffic.json: ") + group + " must be an object");
  const nlohmann::json& entry = file.at(group);
  LaneMotion m;
  m.gap = setting(entry, group, "gap");
  m.lookahead = setting(entry, group, "lookahead");
  m.corridor = setting(entry, group, "corridor");
  // A vehicle with tuning needs no speed, acceleration or deceleration in its group; one without
  // falls back on those three keys, and then their absence throws.
  if (vehicle && vehicle->tuning()) {
    const VehicleTuning& t = *vehicle->tuning();
    m.speed = t.top_speed_kmh / kKmhPerMetreASecond;
    m.acceleration = t.acceleration();
    m.deceleration = t.deceleration();
  } else {
    m.speed = setting(entry, group, "speed");
    m.acceleration = setting(entry, group, "acceleration");
    m.deceleration = setting(entry, group, "deceleration");
  }
  return m;
}

// What a follower keeps clear of besides other followers: a vehicle and the on-foot character.
constexpr float kVehicleReach = 2.5f;
constexpr float kWalkerReach = 0.4f;
// A walker run into by a vehicle is thrown this far off the vehicle's path (half a wide car
// and a stride), and closes this share of the way back to its lane each second.
constexpr float kPushedAside = 1.8f;
constexpr float kBackToLaneRate = 1.5f;

// Yaw 0 faces +z and 90 faces +x, hence x before z in the arctangent.
float yaw_of(vec3 direction) {
  return glm::degrees(std::atan2(direction.x, direction.z));
}

}  // namespace

float LaneFollower::reach() const {
  const ObjectShape* shape = object().shape();
  if (!shape || shape->colliders.empty()) return 0.5f;
  const ColliderData& c = shape->colliders.front();
  const vec3 scale = glm::abs(object().local_scale());
  // A box 4 long in z, scaled by 1.5, reaches 3. Other shapes treat size.x as a radius, so it is
  // not halved.
  return c.shape == ColliderShape::box ? 0.5f * c.size.z * scale.z : c.size.x * scale.x;
}

void LaneFollower::on_start() {
  const Vehicle* vehicle = find<Vehicle>();
  motion_ = read_motion(services().settings(), vehicle);
  float nearest = std::numeric_limits<float>::max();
  for (Object* candidate : world().objects()) {
    for (TrafficLane* lane_here : candidate->find_all<TrafficLane>()) {
      // A lane needs two points to have a direction to face along.
      if (lane_here->kind != lane || lane_here->points.size() < 2) continue;
      float off_by = 0.0f;
      const float along = lane_here->distance_along(object().position(), &off_by);
      // The strict comparison keeps the first lane found when two are equally near.
      if (off_by < nearest) {
        nearest = off_by;
        on_ = lane_here;
        along_ = along;
      }
    }
  }
  if (!on_) throw MissingReference("no \"" + lane + "\" lane in the scene");
  place();
}

float LaneFollower::height() const {
  const ObjectShape* shape = object().shape();
  if (!shape || shape->colliders.empty()) return 0.0f;
  const ColliderData& c = shape->colliders.front();
  const float half = c.shape == ColliderShape::sphere ? c.size.x : 0.5f * c.size.y;
  // Lifts the origin by as much as the collider's bottom lies below it: a box 2 high centred at y
  // 0.25 has its bottom at -0.75, so the height is 0.75.
  return (half - c.center.y) * std::abs(object().local_scale().y);
}

void LaneFollower::on_collision_begin(const Collision& collision) {
  if (!collision.other.find<Vehicle>()) return;
  const vec3 driving = collision.other.velocity();
  // A nearly still vehicle has no usable direction of travel, and normalizing a zero vector would
  // give NaN, so its facing stands in.
  const vec3 along = glm::length(vec3(driving.x, 0, driving.z)) > 0.1f
                         ? glm::normalize(vec3(driving.x, 0, driving.z))
                         : collision.other.forward();
  // To whichever side of the vehicle's path it stands on, clear of the vehicle's half width.
  const vec3 from = object().position() - collision.other.position();
  vec3 side = vec3(along.z, 0, -along.x);
  if (glm::dot(side, from) < 0.0f) side = -side;
  // Assigned, not added, so repeated contacts never push it further than one shove.
  aside_ = side * kPushedAside;
}

void LaneFollower::place() {
  const TrafficLane& lane_now = *on_;
  // Only yaw is set, so the actor stays upright on a sloping lane.
  object().set_pose(lane_now.point_at(along_) + aside_ + vec3(0.0f, height(), 0.0f),
                    rotation_from_euler({0.0f, yaw_of(lane_now.direction_at(along_)), 0.0f}));
}

float LaneFollower::clear_ahead() const {
  const Object& self = object();
  const vec3 forward = self.forward();
  float clear = std::numeric_limits<float>::max();
  for (Object* other : world().objects()) {
    if (other == &self || !other->active()) continue;
    const LaneFollower* follower = other->find<LaneFollower>();
    const Vehicle* vehicle = other->find<Vehicle>();
    const bool walker = other->compare_tag("Player");
    // A follower that has not started has no motion yet and is ignored, unless it also counts as a
    // vehicle or the walker.
    if ((!follower || !follower->motion_) && !vehicle && !walker) continue;
    const vec3 d = other->position() - self.position();
    const float ahead = glm::dot(d, forward);
    // Distances run between origins, so its own reach is added to make the look-ahead count from
    // its front.
    if (ahead <= 0.0f || ahead > motion_->lookahead + reach()) continue;
    const float other_reach = follower ? follower->reach() : walker ? kWalkerReach : kVehicleReach;
    const vec3 side = d - forward * ahead;
    if (std::abs(side.y) > 3.0f ||
        glm::length(vec3(side.x, 0, side.z)) > motion_->corridor + other_reach)
      continue;
    // Goes negative when the two overlap; with nobody ahead the result stays at the largest float.
    clear = std::min(clear, ahead - reach() - other_reach);
  }
  return clear;
}

void LaneFollower::on_frame() {
  if (!on_ || !motion_) return;
  const float dt = time().frame_step();
  if (dt <= 0.0f) return;
  const LaneMotion& m = *motion_;
  const float room = clear_ahead() - m.gap;
  // The speed it can still stop from within the room it has.
  const float stoppable = room > 0.0f ? std::sqrt(2.0f * m.deceleration * room) : 0.0f;
  // From v² = 2·a·d: with deceleration 3 and 6 of room, it may go at most sqrt(36) = 6.
  const float wanted = std::min(m.speed, stoppable);
  speed_ = wanted < speed_ ? std::max(wanted, speed_ - m.deceleration * dt)
                           : std::min(wanted, speed_ + m.acceleration * dt);
  // Never closer than half the gap, whatever the braking left.
  const float step = std::clamp(speed_ * dt, 0.0f, std::max(0.0f, room + 0.5f * m.gap));
  // When the clamp shortens the step, the speed drops to what was really covered, so the next
  // frame does not start from a speed it never had.
  if (step < speed_ * dt) speed_ = step / dt;
  along_ += step;
  // At a step of 0.02 the offset keeps 0.97 of itself. The floor of 0 stops a step longer than two
  // thirds of a second from flipping it to the other side.
  aside_ *= std::max(0.0f, 1.0f - kBackToLaneRate * dt);
  place();
}

nlohmann::json LaneFollower::dump_state() const {
  return {{"lane", on_ ? nlohmann::json(on_->object().name()) : nullptr}, {"speed", speed_}};
}

void LaneFollower::describe(TypeBuilder<LaneFollower>& type) {
  type.field("lane", &LaneFollower::lane);
}

}  // namespace velmaro
