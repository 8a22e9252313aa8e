// Steps and hooves. The character's steps land where its drawn legs reach the end of their
// swing: the stride runs at the rate the figure's walk or run is drawn at (config's
// "strides_per_second", the figure's own), from the same start, so each footfall sounds in
// the frame its foot comes down. A step sounds of the ground under it: grass where a grass
// material's box lies beneath, a floor indoors, the street elsewhere. Leaving the ground sounds
// a jump, coming down fast a landing. A ridden horse's hooves beat by its gait, each gait with
// its own rhythm of footfalls in a stride; mounting makes it snort.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "sound/cue_tuning.h"

namespace velmaro {

class Sound;
class World;
class Object;
class UserControl;
class HorseController;
class Renderer;

class StrideCues {
 public:
  explicit StrideCues(StrideCueTuning tuning) : tuning_(std::move(tuning)) {}

  // The scenes changed: the grass under foot is looked for afresh.
  void scenes_changed(const std::vector<Renderer*>& renderers, const std::string& active_scene);
  void update_character(UserControl& control, double now, Sound& sound);
  void update_horse(HorseController& horse, float seconds, Sound& sound);

  // "street", "grass" or "floor" at that point.
  std::string surface_at(vec3 point) const;

 private:
  struct Footing {
    std::string gait;  // the animator's state: "Walk", "Run" or none
    std::int64_t footfall = 0;
    bool grounded = true;
    float fall_speed = 0.0f;
  };
  struct Hooves {
    bool ridden = false;
    int gait = 0;
    float phase = 0.0f;  // into the stride, 0..1
  };
  struct GrassPatch {
    const Object* object;
    vec3 centre;
    vec3 half_size;
  };

  StrideCueTuning tuning_;
  std::vector<GrassPatch> grass_;
  bool indoors_ = false;
  std::map<std::uint64_t, Footing> footing_;
  std::map<std::uint64_t, Hooves> hooves_;
};

}  // namespace velmaro
