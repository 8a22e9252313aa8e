// The follow camera behind a vehicle: while the camera's target rides in the vehicle the
// player drives, the camera's orbit swings round to the vehicle's heading once it drives
// forwards, so that after a turn the camera comes round behind it again, and tilts to look
// down on the vehicle from above its roof. The swing's rate, the speed it needs, the tilt and
// the camera's distance and aim height while driving are config/vehicles.json's "camera".
#pragma once

#include <nlohmann/json.hpp>

#include "platform/engine/object.h"

namespace velmaro {

class Vehicle;

struct VehicleCamera {
  float rate = 3.0f;        // per second: the share of the angle left that is closed, times dt
  float min_speed = 2.0f;   // metres a second forwards, below which the camera stays put
  float distance = 6.0f;    // world units behind the aim point
  float aim_height = 1.0f;  // world units above the camera's target
  float pitch = 10.0f;      // degrees below level the orbit tilts to while swinging behind
  // A hit at `crash_speed` or more (world units a second, across the ground) rebounds the
  // vehicle at `rebound` times its speed before it, and shakes the camera by
  // `shake_per_speed` world units for each unit of that speed, fading over `shake_seconds`.
  float crash_speed = 5.0f;
  float rebound = 0.2f;
  float shake_per_speed = 0.02f;
  float shake_seconds = 0.6f;
};

// Throws std::runtime_error naming the file and the key.
VehicleCamera read_vehicle_camera(const nlohmann::json& vehicles_file);

// The player-driven vehicle on `target` or on one of its ancestors, or null.
const Vehicle* player_vehicle_carrying(const Object& target);

// `yaw` turned by `fraction` (0 to 1) of the shorter way to `heading`, in [0, 360) degrees.
float swung_yaw(float yaw, float heading, float fraction);

}  // namespace velmaro
