// The tuning of the player's controls from config/controls.json (docs/CONFIG.md): on foot,
// on the horse and for the follow camera's look. Each reader throws std::runtime_error naming
// the file and the key that is missing or wrong. The values here before reading stand still:
// a world without a settings service (a unit test) sets what it needs.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace velmaro {

class Settings;

struct OnFootTuning {
  float walk_speed = 0.0f;    // world units a second
  float run_speed = 0.0f;     // world units a second, with "run" held
  float jump_height = 0.0f;   // world units
  float turn_speed = 0.0f;    // degrees a second towards where it walks; 0 turns at once
  float acceleration = 0.0f;  // world units a second squared, speeding up; 0 starts at once
  float deceleration = 0.0f;  // world units a second squared, slowing; 0 stops at once
};

struct HorseTuning {
  float walk_speed = 0.0f;  // each gait's top speed, world units a second
  float trot_speed = 0.0f;
  float canter_speed = 0.0f;
  float gallop_speed = 0.0f;
  float acceleration = 0.0f;  // world units a second squared
  float braking = 0.0f;
  float turn_speed = 0.0f;     // degrees a second
  vec3 dismount_offset{0.0f};  // in the horse's axes
};

// Before reading: the whole range a camera may tilt, and nothing in its way.
struct CameraTuning {
  float pitch_min = -89.0f;  // degrees; negative looks up
  float pitch_max = 89.0f;
  std::vector<std::string> obstacle_layers;  // physics layers whose solids the camera stays out of
  float obstacle_radius = 0.0f;              // world units the camera keeps from them
};

OnFootTuning read_on_foot_tuning(const Settings& settings);
HorseTuning read_horse_tuning(const Settings& settings);
CameraTuning read_camera_tuning(const Settings& settings);

}  // namespace velmaro
