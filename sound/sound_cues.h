// What the game's events sound like: each frame, after the world's, the cues look at what
// moved (vehicles, the character, the horse, the treadmills, the scenes) and play or hold
// the sounds of config/audio.json's "cues"; collisions are heard as the physics reports them.
// The components themselves know nothing of sound.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "sound/cue_tuning.h"
#include "sound/place_cues.h"
#include "sound/stride_cues.h"
#include "sound/vehicle_cues.h"

namespace velmaro {

class World;
class Sound;
class Settings;

class SoundCues {
 public:
  // `drive_keys` are config/vehicles.json's.
  SoundCues(CueTuning tuning, DriveKeys drive_keys);

  // Starts hearing the world's collisions.
  void attach(World& world);
  // The frame that just ran, heard by a listener at `listener` (none: no camera).
  void update(World& world, std::optional<vec3> listener);

  const VehicleCues& vehicles() const { return vehicles_; }
  const StrideCues& strides() const { return strides_; }

 private:
  CueTuning tuning_;
  VehicleCues vehicles_;
  StrideCues strides_;
  PlaceCues places_;
  std::string scenes_seen_;
};

}  // namespace velmaro
