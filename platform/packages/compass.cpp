/*
 * Works out each frame which way the view faces and where the enabled markers lie from the player.
 * Compass::on_frame rebuilds marks_ from the world's objects, and the accessors and dump_state
 * hand out that result until the next frame. If the view or the player is gone, the marks are
 * empty while the heading keeps its last value.
 */
#include "platform/packages/compass.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>
#include <nlohmann/json.hpp>

#include "platform/engine/world.h"

namespace velmaro {
namespace {

// x comes first in atan2, so +Z gives 0 and +X gives 90 degrees.
float bearing_of(vec3 direction) {
  return glm::degrees(std::atan2(direction.x, direction.z));
}

// Nearer than this on the ground the player is at the place, or on it (the ridden horse):
// it is no way to go.
constexpr float kHereDistance = 1.0f;

// fmod keeps the sign of its first argument, hence the correction. For a place at 10 with the
// heading at 350, -340 becomes -160, then 200, and the result is 20 degrees to the right.
float wrapped(float degrees_value) {
  float d = std::fmod(degrees_value + 180.0f, 360.0f);
  if (d < 0.0f) d += 360.0f;
  return d - 180.0f;
}

}  // namespace

void MapMarker::describe(TypeBuilder<MapMarker>& type) {
  type.field("kind", &MapMarker::kind).field("label", &MapMarker::label);
}

void Compass::on_frame() {
  const Object* eye = view.get_or_null();
  const Object* from = player.get_or_null();
  marks_.clear();
  if (!eye || !from) return;
  const vec3 forward = eye->forward();
  heading_ = std::fmod(bearing_of(forward) + 360.0f, 360.0f);
  const vec3 origin = from->position();
  std::vector<CompassMark> bundles;
  for (const Object* object : world().objects()) {
    if (!object->active()) continue;
    const MapMarker* marker = object->find<MapMarker>();
    if (!marker || !marker->enabled()) continue;
    vec3 offset = object->position() - origin;
    offset.y = 0.0f;
    const float distance = std::sqrt(offset.x * offset.x + offset.z * offset.z);
    if (distance < kHereDistance) continue;
    CompassMark mark{marker->kind, marker->label, wrapped(bearing_of(offset) - heading_), distance};
    (marker->kind == "bundle" ? bundles : marks_).push_back(std::move(mark));
  }
  std::sort(bundles.begin(), bundles.end(),
            [](const CompassMark& a, const CompassMark& b) { return a.distance < b.distance; });
  // A negative nearest_bundles is raised to 0 before the cast, which would otherwise turn it into
  // a huge count.
  const std::size_t shown = std::min(bundles.size(), std::size_t(std::max(nearest_bundles, 0)));
  marks_.insert(marks_.end(), bundles.begin(), bundles.begin() + std::ptrdiff_t(shown));
}

nlohmann::json Compass::dump_state() const {
  nlohmann::json marks = nlohmann::json::array();
  for (const CompassMark& m : marks_)
    marks.push_back({{"kind", m.kind},
                     {"label", m.label},
                     {"bearing", std::round(m.bearing)},
                     {"distance", std::round(m.distance)}});
  return {{"heading", std::round(heading_)}, {"marks", marks}};
}

void Compass::describe(TypeBuilder<Compass>& type) {
  type.field("view", &Compass::view)
      .field("player", &Compass::player)
      .field("nearest_bundles", &Compass::nearest_bundles);
}

}  // namespace velmaro
