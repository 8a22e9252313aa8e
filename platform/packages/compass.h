// The HUD's compass strip. Objects with a MapMarker are the places it shows (bundles, shops,
// doors, the horse); each frame the compass reads the view's heading and, of the markers still
// in the world, every one but the bundles and the nearest `nearest_bundles` of those, each with
// its bearing from the heading and its distance from the player. A marker the player stands
// on, or rides, is left out.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"

namespace velmaro {

class MapMarker : public Component {
 public:
  std::string kind = "place";  // "bundle", "shop", "door", "horse", "exit", ...
  std::string label;           // shown under the marker as it nears the strip's middle

  static void describe(TypeBuilder<MapMarker>& type);
};

struct CompassMark {
  std::string kind;
  std::string label;
  float bearing = 0.0f;   // degrees clockwise from the heading, -180 to 180
  float distance = 0.0f;  // world units on the ground from the player
};

class Compass : public Component {
 public:
  Ref<Object> view;    // the camera whose heading the strip shows
  Ref<Object> player;  // where distances are measured from
  int nearest_bundles = 3;

  // Degrees clockwise from north (+Z), 0 to 360; east is +X.
  float heading() const { return heading_; }
  const std::vector<CompassMark>& marks() const { return marks_; }

  void on_frame() override;
  nlohmann::json dump_state() const override;
  static void describe(TypeBuilder<Compass>& type);

 private:
  float heading_ = 0.0f;
  std::vector<CompassMark> marks_;
};

}  // namespace velmaro
