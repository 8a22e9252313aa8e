// The vehicles' sounds: each engine's loop while someone drives it (the player's from getting
// in to getting out, with a start and a stop; traffic's always), higher and louder with speed
// and the throttle; the tyres squealing under the handbrake or sliding sideways at speed; a
// thump on every hit, as loud as the impact was fast, and a scrape where the sparks fly.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/contact.h"
#include "platform/packages/vehicle.h"
#include "platform/packages/vehicle_tuning.h"
#include "sound/cue_tuning.h"

namespace velmaro {

class Sound;
class Input;
class World;

class VehicleCues {
 public:
  VehicleCues(VehicleCueTuning tuning, DriveKeys keys)
      : tuning_(std::move(tuning)), keys_(std::move(keys)) {}

  void update(const std::vector<Vehicle*>& vehicles, const Input& input, Sound& sound);
  // Every collision a body reports, as the world hears it.
  void collided(Object& self, const Collision& collision, Sound& sound);
  void end_step() { heard_pairs_.clear(); }

  // The engine's pitch and loudness at a speed (world units a second) and throttle (0..1).
  float engine_pitch(float speed, float throttle) const;
  float engine_loudness(float speed, float throttle) const;

 private:
  VehicleCueTuning tuning_;
  DriveKeys keys_;
  std::map<std::uint64_t, VehicleStatus> status_;  // by object id, as last seen
  std::vector<std::pair<std::uint64_t, std::uint64_t>> heard_pairs_;
};

}  // namespace velmaro
