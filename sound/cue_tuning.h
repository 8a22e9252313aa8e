// config/audio.json's "cues": which of the game's events play which sound, and how loud and
// high each plays, read once when the game starts.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/math.h"

namespace velmaro {

struct VehicleCueTuning {
  std::map<std::string, std::string, std::less<>> engines;  // vehicle kind -> engine loop
  float idle_pitch = 1.0f;
  float pitch_per_speed = 0.08f;  // per world unit a second
  float throttle_pitch = 0.15f;
  float max_pitch = 3.5f;
  float idle_loudness = 0.45f;
  float loudness_per_speed = 0.02f;
  float throttle_loudness = 0.25f;
  float squeal_min_speed = 6.0f;   // world units a second
  float squeal_slip = 2.5f;        // sideways world units a second that make tyres squeal
  float thump_min_speed = 1.0f;    // impacts slower than this make no sound
  float thump_full_speed = 20.0f;  // an impact this fast is at full loudness
  float scrape_min_speed = 3.0f;   // as the sparks: the player's vehicle, this fast ...
  std::vector<int> scrape_layers{0, 10, 13};  // ... against these layers
};

struct GaitBeats {
  float strides_per_second = 1.0f;
  std::vector<float> beats;  // where in a stride each footfall lands, 0..1
  float loudness = 1.0f;
};

struct StrideCueTuning {
  std::map<std::string, std::string, std::less<>> surfaces;  // street, grass, floor -> sound
  std::vector<std::string> grass_materials;
  std::vector<std::string> floor_scenes;
  GaitBeats walk, run;                   // the character's, by animator state
  std::map<int, GaitBeats> horse_gaits;  // by HorseGait 1..4
  float land_min_speed = 2.0f;           // falls slower than this land silently
  float land_full_speed = 9.0f;
};

struct AmbientCue {
  std::string object;
  std::string sound;
};

struct PlaceCueTuning {
  std::vector<std::string> door_scenes;  // a trip into or out of one is through a door
  std::vector<std::string> menu_scenes;  // the theme plays while one is active
  std::vector<AmbientCue> ambient;
  std::vector<std::string> hum_scenes;
  vec3 hum_centre{0.0f};
  float hum_radius = 300.0f;
  float belt_run_pitch = 1.4f;
  float belt_walk_pitch = 1.0f;
};

struct CueTuning {
  VehicleCueTuning vehicles;
  StrideCueTuning strides;
  PlaceCueTuning places;
};

// Throws audio::AudioConfigError naming `file` and the key.
CueTuning read_cue_tuning(const nlohmann::json& cues, const std::string& file);

}  // namespace velmaro
