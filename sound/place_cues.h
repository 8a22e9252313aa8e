// The places' sounds: a door on each trip into or out of an interior, the menu's theme while
// the menu is up (let go, it fades out over its release as Play leaves the menu), the fountain
// and the chimney's fire where their objects are, the city's hum softer the farther the
// listener is from the city's middle, and a treadmill's belt while it runs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/ref.h"
#include "sound/cue_tuning.h"

namespace velmaro {

class Sound;
class World;
class Object;

class PlaceCues {
 public:
  explicit PlaceCues(PlaceCueTuning tuning) : tuning_(std::move(tuning)) {}

  void scenes_changed(World& world, const std::string& active_scene,
                      const std::vector<std::string>& loaded);
  void update(World& world, std::optional<vec3> listener, Sound& sound);

 private:
  PlaceCueTuning tuning_;
  std::string active_;
  bool in_menu_ = false;
  bool hum_ = false;
  std::vector<std::pair<Ref<Object>, std::string>> ambient_;  // each object and its loop
};

}  // namespace velmaro
