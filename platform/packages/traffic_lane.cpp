/*
 * Treats the points as a closed loop and converts between a distance along it and a place in the
 * world. point_at and direction_at go through segment_at, which wraps the distance and finds the
 * segment; distance_along goes the other way by projecting a position onto every segment.
 */
#include "platform/packages/traffic_lane.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmaro {
namespace {

// The modulo joins the last point to the first. `points` must not be empty, or it would divide by
// zero.
vec3 end_of(const std::vector<vec3>& points, std::size_t i) {
  return points[(i + 1) % points.size()];
}

}  // namespace

// The closing segment counts, so two points 10 apart give a length of 20: there and back.
float TrafficLane::length() const {
  float total = 0.0f;
  for (std::size_t i = 0; points.size() > 1 && i < points.size(); ++i)
    total += glm::length(end_of(points, i) - points[i]);
  return total;
}

std::size_t TrafficLane::segment_at(float& distance) const {
  const float total = length();
  if (total <= 0.0f) {
    distance = 0.0f;
    return 0;
  }
  // fmod keeps the sign, hence the added total. On a square of side 10, -5 becomes 35, which is 5
  // into segment 3.
  distance = std::fmod(distance, total);
  if (distance < 0.0f) distance += total;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const float segment = glm::length(end_of(points, i) - points[i]);
    // The last segment takes whatever rounding leaves over, which is why point_at caps its
    // fraction at 1.
    if (distance <= segment || i + 1 == points.size()) return i;
    distance -= segment;
  }
  return 0;
}

vec3 TrafficLane::point_at(float distance) const {
  if (points.empty()) return object().position();
  const std::size_t i = segment_at(distance);
  const vec3 a = points[i], b = end_of(points, i);
  const float segment = glm::length(b - a);
  return segment > 0.0f ? a + (b - a) * std::min(distance / segment, 1.0f) : a;
}

vec3 TrafficLane::direction_at(float distance) const {
  if (points.size() < 2) return {0, 0, 1};
  const std::size_t i = segment_at(distance);
  const vec3 d = end_of(points, i) - points[i];
  return glm::length(d) > 0.0f ? glm::normalize(d) : vec3(0, 0, 1);
}

// With fewer than two points it returns 0 and sets `off_by` to the largest float. Of equally near
// segments the earliest wins.
float TrafficLane::distance_along(vec3 position, float* off_by) const {
  float best = std::numeric_limits<float>::max(), along = 0.0f, walked = 0.0f;
  for (std::size_t i = 0; points.size() > 1 && i < points.size(); ++i) {
    const vec3 a = points[i], b = end_of(points, i);
    const vec3 d = b - a;
    const float segment = glm::length(d);
    // For a segment from (0,0,0) to (10,0,0) and a position (4,0,3), t is 40 / 100 = 0.4, so the
    // nearest point is 4 along and 3 away.
    const float t = segment > 0.0f
                        ? std::clamp(glm::dot(position - a, d) / (segment * segment), 0.0f, 1.0f)
                        : 0.0f;
    const float away = glm::length(a + d * t - position);
    if (away < best) {
      best = away;
      along = walked + t * segment;
    }
    walked += segment;
  }
  if (off_by) *off_by = best;
  return along;
}

void TrafficLane::describe(TypeBuilder<TrafficLane>& type) {
  type.field("kind", &TrafficLane::kind).field("points", &TrafficLane::points);
}

}  // namespace velmaro
