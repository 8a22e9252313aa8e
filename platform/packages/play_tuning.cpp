/*
 * Turns sections of the controls JSON into the plain tuning structs for walking, riding and the
 * camera. Each reader opens a Section, which looks up the named object once, takes its keys
 * through checked getters and, for the horse and the camera, then tests a rule that spans several
 * keys. The first missing or wrong value throws, so a caller gets a complete struct or none.
 */
#include "platform/packages/play_tuning.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/services/settings.h"

namespace velmaro {
namespace {

constexpr const char* kFile = "controls";

class Section {
 public:
  // name_ is set before the lookup because fail() puts it in the message.
  Section(const Settings& settings, const char* name) : name_(name) {
    const nlohmann::json& root = settings.file(kFile);
    if (!root.contains(name) || !root[name].is_object()) fail("", "missing; expected an object");
    json_ = &root[name];
  }

  float number(const char* key) const {
    // contains() must come first: operator[] on a const json has no defined result for an absent
    // key.
    if (!json_->contains(key) || !(*json_)[key].is_number()) fail(key, "expected a number");
    const double value = (*json_)[key].get<double>();
    if (!std::isfinite(value) || std::abs(value) > 1e6) fail(key, "expected a finite number");
    return static_cast<float>(value);
  }

  // Tests the value after narrowing to float, so a double as small as 1e-60 becomes 0 and is
  // refused too.
  float positive(const char* key) const {
    const float value = number(key);
    if (value <= 0.0f) fail(key, "must be positive");
    return value;
  }

  vec3 vector(const char* key) const {
    if (!json_->contains(key) || !(*json_)[key].is_array() || (*json_)[key].size() != 3)
      fail(key, "expected [x, y, z]");
    vec3 v;
    for (int i = 0; i < 3; ++i) {
      const auto& part = (*json_)[key][i];
      if (!part.is_number() || !std::isfinite(part.get<double>()) ||
          std::abs(part.get<double>()) > 1e6)
        fail(key, "expected [x, y, z] of finite numbers");
      v[i] = part.get<float>();
    }
    return v;
  }

  std::vector<std::string> names(const char* key) const {
    if (!json_->contains(key) || !(*json_)[key].is_array()) fail(key, "expected a list of names");
    std::vector<std::string> list;
    for (const auto& name : (*json_)[key]) {
      if (!name.is_string() || name.get<std::string>().empty())
        fail(key, "expected a list of names, each a non-empty string");
      list.push_back(name.get<std::string>());
    }
    return list;
  }

  // An empty key names the section alone, as in "config/controls.json: horse: ..."; with a key it
  // reads "config/controls.json: horse.braking: must be positive".
  [[noreturn]] void fail(const std::string& key, const std::string& what) const {
    throw std::runtime_error(std::string("config/") + kFile + ".json: " + name_ +
                             (key.empty() ? "" : "." + key) + ": " + what);
  }

 private:
  std::string name_;
  // Points into the settings' JSON rather than copying it, so a Section must not outlive that
  // document.
  const nlohmann::json* json_ = nullptr;
};

}  // namespace

OnFootTuning read_on_foot_tuning(const Settings& settings) {
  const Section s(settings, "on_foot");
  // Filled by position: the order must match the fields of OnFootTuning, and as they are all
  // floats a swap would still compile.
  OnFootTuning t{s.positive("walk_speed"), s.positive("run_speed"),    s.positive("jump_height"),
                 s.positive("turn_speed"), s.positive("acceleration"), s.positive("deceleration")};
  return t;
}

HorseTuning read_horse_tuning(const Settings& settings) {
  const Section s(settings, "horse");
  HorseTuning t;
  t.walk_speed = s.positive("walk_speed");
  t.trot_speed = s.positive("trot_speed");
  t.canter_speed = s.positive("canter_speed");
  t.gallop_speed = s.positive("gallop_speed");
  if (!(t.walk_speed < t.trot_speed && t.trot_speed < t.canter_speed &&
        t.canter_speed < t.gallop_speed))
    s.fail("", "the gaits' speeds must rise from walk to trot, canter and gallop");
  t.acceleration = s.positive("acceleration");
  t.braking = s.positive("braking");
  t.turn_speed = s.positive("turn_speed");
  t.dismount_offset = s.vector("dismount_offset");
  return t;
}

CameraTuning read_camera_tuning(const Settings& settings) {
  const Section s(settings, "camera");
  CameraTuning t{s.number("pitch_min"), s.number("pitch_max"), s.names("obstacle_layers"),
                 s.positive("obstacle_radius")};
  if (t.pitch_min < -89.0f || t.pitch_max > 89.0f || t.pitch_min > t.pitch_max)
    s.fail("", "pitch_min and pitch_max must lie from -89 to 89, the lower first");
  return t;
}

}  // namespace velmaro
