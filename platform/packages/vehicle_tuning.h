// How each kind of vehicle drives, from config/vehicles.json (documented in docs/CONFIG.md):
// what it does from 0 to 50 km/h and back, its top speeds, steering, wheels and suspension,
// and the keys that drive it.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/physics/vehicle_types.h"

namespace velmaro {

inline constexpr float kKmhPerMetreASecond = 3.6f;
inline constexpr float kTestSpeedKmh = 50.0f;  // the speed the acceleration and brakes are given at

struct VehicleTuning {
  float seconds_0_to_50 = 5.0f;
  float braking_distance_from_50 = 15.0f;  // metres, with the brake held
  float top_speed_kmh = 120.0f;
  float reverse_top_speed_kmh = 20.0f;
  float rolling_resistance = 0.5f;        // metres a second², slowing a vehicle left to roll
  float handbrake_deceleration = 6.0f;    // metres a second², on the wheels that do not steer
  float max_steer_degrees = 30.0f;        // the front wheels' angle at a standstill
  float steer_halving_speed_kmh = 60.0f;  // at this speed the steering angle is half as much
  float steer_rate_degrees = 120.0f;      // how fast the front wheels turn, a second
  bool driver_hidden = false;   // a closed car: the driver's figure is not drawn while it drives
  physics::VehicleDesc wheels;  // empty for a kind that drives without wheels

  // Metres a second² from the two measures at 50 km/h.
  float acceleration() const;
  float deceleration() const;
  // The front wheels' largest angle, in degrees, at a forward speed in metres a second.
  float steer_limit_degrees(float speed) const;
};

struct DriveKeys {
  std::vector<std::string> throttle, brake, left, right, handbrake;
};

// The kind's entry of config/vehicles.json ("kinds"/KIND); throws std::runtime_error naming
// the file, the key and what is wrong.
VehicleTuning read_vehicle_tuning(const nlohmann::json& file, const std::string& kind);
DriveKeys read_drive_keys(const nlohmann::json& file);

}  // namespace velmaro
