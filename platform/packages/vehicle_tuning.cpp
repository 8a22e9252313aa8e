/*
 * Turns the parsed vehicle settings into checked structs and derives the driving figures from
 * them. Both public readers start from a Reader at the file's root and step down with child(), so
 * a failure at any depth throws with the whole path of the key. The first bad value ends the
 * reading, and no partly filled result is returned. The VehicleTuning methods then compute from
 * the stored fields alone.
 */
#include "platform/packages/vehicle_tuning.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/files/excerpt.h"
#include "platform/services/key_names.h"

namespace velmaro {
namespace {

constexpr const char* kFile = "config/vehicles.json";

// One JSON node together with its path from the root. It holds the node by reference, so the
// parsed file has to outlive every Reader made from it.
struct Reader {
  const nlohmann::json& node;
  std::string where;

  [[noreturn]] void fail(const std::string& key, const std::string& what) const {
    throw std::runtime_error(fmt::format("{}: {} {}", kFile, path(key), what));
  }
  std::string path(const std::string& key) const { return where.empty() ? key : where + "/" + key; }
  const nlohmann::json& at(const std::string& key) const {
    if (!node.is_object() || !node.contains(key)) fail(key, "is missing");
    return node.at(key);
  }
  // Zero is refused unless the caller allows it, which keeps later divisors such as
  // seconds_0_to_50 and steer_halving_speed_kmh above 0.
  float number(const std::string& key, bool may_be_zero = false) const {
    const nlohmann::json& value = at(key);
    if (!value.is_number()) fail(key, "must be a number");
    const float x = value.get<float>();
    if (!std::isfinite(x) || x < 0.0f || (!may_be_zero && x == 0.0f))
      fail(key, may_be_zero ? "must be a finite number, not negative"
                            : "must be a finite number above 0");
    return x;
  }
  float fraction(const std::string& key) const {
    const nlohmann::json& value = at(key);
    // The range is tested on the double, before narrowing could round a value just above 1 down to
    // 1. The negated form makes a NaN fail as well.
    if (!value.is_number() || !(value.get<double>() >= 0.0 && value.get<double>() <= 1.0))
      fail(key, "must be a number from 0 to 1");
    return value.get<float>();
  }
  float signed_number(const std::string& key) const {
    const nlohmann::json& value = at(key);
    if (!value.is_number() || !std::isfinite(value.get<float>())) fail(key, "must be a number");
    return value.get<float>();
  }
  // Unlike the other readers, a missing key is no error here and means false.
  bool flag(const std::string& key) const {
    if (!node.contains(key)) return false;
    if (!node.at(key).is_boolean()) fail(key, "must be true or false");
    return node.at(key).get<bool>();
  }
  Reader child(const std::string& key) const {
    const nlohmann::json& value = at(key);
    if (!value.is_object()) fail(key, "must be an object");
    return {value, path(key)};
  }
};

physics::VehicleDesc read_wheels(const Reader& r) {
  physics::VehicleDesc desc;
  desc.wheel_radius = r.number("radius");
  desc.suspension_rest_length = r.number("suspension_rest_length");
  desc.suspension_travel = r.number("suspension_travel");
  desc.suspension_stiffness = r.number("suspension_stiffness");
  desc.damping_compression = r.number("damping_compression", true);
  desc.damping_relaxation = r.number("damping_relaxation", true);
  desc.friction_slip = r.number("friction_slip");
  desc.roll_influence = r.fraction("roll_influence");
  desc.keep_upright = r.flag("keep_upright");
  const float half_track = r.number("half_track");
  const float front = r.signed_number("front_axle");
  const float rear = r.signed_number("rear_axle");
  const float height = r.signed_number("height");
  const nlohmann::json& drive = r.at("drive");
  // A value that is not a string becomes empty, so it fails with the same message as an unknown
  // word.
  const std::string driven = drive.is_string() ? drive.get<std::string>() : "";
  if (driven != "front" && driven != "rear" && driven != "all")
    r.fail("drive", "must be \"front\", \"rear\" or \"all\"");
  // Builds four wheels, the front pair before the rear pair and the negative x side first in each.
  // With half_track 0.8 a pair sits at x -0.8 and 0.8.
  for (const bool is_front : {true, false}) {
    for (const float side : {-1.0f, 1.0f}) {
      physics::WheelDesc wheel;
      wheel.connection = {side * half_track, height, is_front ? front : rear};
      wheel.front = is_front;
      // For "front" the inner comparison is true, so the wheels with is_front true are driven; for
      // "rear" it is false and matches the others.
      wheel.driven = driven == "all" || (driven == "front") == is_front;
      desc.wheels.push_back(wheel);
    }
  }
  return desc;
}

// An empty list passes and leaves that control without keys; one bad name rejects the whole list.
std::vector<std::string> read_keys(const Reader& r, const std::string& key) {
  const nlohmann::json& value = r.at(key);
  if (!value.is_array()) r.fail(key, "must be a list of key names");
  std::vector<std::string> keys;
  for (const auto& name : value) {
    if (!name.is_string() || name.get<std::string>().empty())
      r.fail(key, "must be a list of key names");
    if (!is_key_name(name.get<std::string>()))
      r.fail(key, "must be a list of key names: " + quoted_excerpt(name.get<std::string>()) +
                      " names no key");
    keys.push_back(name.get<std::string>());
  }
  return keys;
}

}  // namespace

// Mean acceleration, speed over time: 50 km/h is about 13.9 m/s, so 5 seconds give about 2.8 m/s².
float VehicleTuning::acceleration() const {
  return kTestSpeedKmh / kKmhPerMetreASecond / seconds_0_to_50;
}

// From v² = 2·a·d, the constant braking that stops within the distance: 13.9 m/s over 15 m gives
// about 6.4 m/s².
float VehicleTuning::deceleration() const {
  const float v = kTestSpeedKmh / kKmhPerMetreASecond;
  return v * v / (2.0f * braking_distance_from_50);
}

// With 30 degrees at a standstill and a halving speed of 60 km/h, the limit is 15 degrees at 60
// and 10 at 120. It nears zero but never reaches it, and reversing counts like driving forwards.
float VehicleTuning::steer_limit_degrees(float speed) const {
  const float kmh = std::abs(speed) * kKmhPerMetreASecond;
  return max_steer_degrees / (1.0f + kmh / steer_halving_speed_kmh);
}

VehicleTuning read_vehicle_tuning(const nlohmann::json& file, const std::string& kind) {
  const Reader kinds = Reader{file, ""}.child("kinds");
  // Tested before child() so that an unknown kind gets its own message instead of the general one
  // for a missing key.
  if (!kinds.node.contains(kind)) kinds.fail(kind, "is missing: no such kind of vehicle");
  const Reader r = kinds.child(kind);
  VehicleTuning t;
  t.seconds_0_to_50 = r.number("seconds_0_to_50");
  t.braking_distance_from_50 = r.number("braking_distance_from_50");
  t.top_speed_kmh = r.number("top_speed_kmh");
  t.reverse_top_speed_kmh = r.number("reverse_top_speed_kmh");
  t.rolling_resistance = r.number("rolling_resistance", true);
  t.driver_hidden = r.flag("driver_hidden");
  // A kind without wheels may leave out the handbrake and steering keys too. Those fields then
  // keep their defaults, and the empty wheel list is what Vehicle::has_wheels() tests.
  if (r.node.contains("wheels")) {
    t.handbrake_deceleration = r.number("handbrake_deceleration", true);
    t.max_steer_degrees = r.number("max_steer_degrees");
    t.steer_halving_speed_kmh = r.number("steer_halving_speed_kmh");
    t.steer_rate_degrees = r.number("steer_rate_degrees");
    t.wheels = read_wheels(r.child("wheels"));
  }
  return t;
}

DriveKeys read_drive_keys(const nlohmann::json& file) {
  const Reader r = Reader{file, ""}.child("keys");
  // Filled by position, in the order DriveKeys declares its lists.
  return {read_keys(r, "throttle"), read_keys(r, "brake"), read_keys(r, "left"),
          read_keys(r, "right"), read_keys(r, "handbrake")};
}

}  // namespace velmaro
