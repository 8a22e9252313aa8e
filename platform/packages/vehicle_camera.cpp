/*
 * Checks and reads the camera settings, finds the player-driven vehicle that carries an object,
 * and turns an angle part of the way to a heading. Nothing here keeps state between calls.
 */
#include "platform/packages/vehicle_camera.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/packages/vehicle.h"

namespace velmaro {
namespace {

float number(const nlohmann::json& camera, const char* key) {
  if (!camera.contains(key) || !camera.at(key).is_number() ||
      !std::isfinite(camera.at(key).get<float>()) || camera.at(key).get<float>() < 0.0f)
    throw std::runtime_error(std::string("config/vehicles.json: camera/") + key +
                             " must be a finite number, not negative");
  return camera.at(key).get<float>();
}

}  // namespace

VehicleCamera read_vehicle_camera(const nlohmann::json& vehicles_file) {
  if (!vehicles_file.contains("camera") || !vehicles_file.at("camera").is_object())
    throw std::runtime_error("config/vehicles.json: camera must be an object");
  const nlohmann::json& camera = vehicles_file.at("camera");
  // The values fill the struct by position, so their order has to stay that of VehicleCamera's
  // fields.
  return {number(camera, "swing_rate"),   number(camera, "swing_min_speed"),
          number(camera, "distance"),     number(camera, "aim_height"),
          number(camera, "pitch"),        number(camera, "crash_speed"),
          number(camera, "rebound"),      number(camera, "shake_per_speed"),
          number(camera, "shake_seconds")};
}

const Vehicle* player_vehicle_carrying(const Object& target) {
  for (const Object* o = &target; o; o = o->parent())
    if (const Vehicle* vehicle = o->find<Vehicle>(); vehicle && vehicle->player_driven())
      return vehicle;
  return nullptr;
}

float swung_yaw(float yaw, float heading, float fraction) {
  // The remainder lies from -180 to 180, which picks the shorter way: yaw 350 and heading 10 give
  // 20, not -340, and half of that ends at 360, wrapped to 0.
  const float gap = std::remainder(heading - yaw, 360.0f);
  const float swung = std::fmod(yaw + gap * std::clamp(fraction, 0.0f, 1.0f), 360.0f);
  // fmod keeps the sign of its first argument: yaw 10 turned fully to heading 350 gives -10, which
  // becomes 350 here.
  return swung < 0.0f ? swung + 360.0f : swung;
}

}  // namespace velmaro
