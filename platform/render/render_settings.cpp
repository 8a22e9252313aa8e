/*
 * Reads the renderer's settings from parsed JSON, checking each value's type and range, and throws
 * a runtime_error naming the file and key at the first value that does not fit. Reader does the
 * checking for one JSON object, and its prefix lets nested objects report their full path.
 * render_scales_by_level then lines the scales read here up with a list of quality levels.
 */
#include "platform/render/render_settings.h"

#include <algorithm>
#include <stdexcept>

namespace velmaro::render {
namespace {

// Holds references only, so the JSON and the file name must outlive it.
struct Reader {
  const nlohmann::json& root;
  const std::string& file;
  std::string prefix;  // where root lies in the file, "" for the top

  // The parts join into one path: prefix "state_motions/Spin/" with key "axis" reports
  // "state_motions/Spin/axis".
  [[noreturn]] void fail(const char* key, const std::string& what) const {
    throw std::runtime_error(file + ": " + prefix + key + ": " + what);
  }
  const nlohmann::json& at(const char* key) const {
    if (!root.is_object() || !root.contains(key)) fail(key, "missing");
    return root.at(key);
  }
  float number(const char* key, float low, float high) const {
    const auto& v = at(key);
    // The range test is written as a negated "inside", so a NaN fails it too. It compares as
    // double, before the value is narrowed to float.
    if (!v.is_number() || !(v.get<double>() >= low && v.get<double>() <= high))
      fail(key, "expected a number in [" + std::to_string(low) + ", " + std::to_string(high) + "]");
    return v.get<float>();
  }
  vec3 vector(const char* key, float low, float high) const {
    const auto& v = at(key);
    if (!v.is_array() || v.size() != 3) fail(key, "expected 3 numbers");
    vec3 out;
    for (int i = 0; i < 3; ++i) {
      if (!v[i].is_number() || !(v[i].get<double>() >= low && v[i].get<double>() <= high))
        fail(key,
             "expected 3 numbers in [" + std::to_string(low) + ", " + std::to_string(high) + "]");
      out[i] = v[i].get<float>();
    }
    return out;
  }
};

}  // namespace

RenderSettings read_render_settings(const nlohmann::json& root, const std::string& file) {
  const Reader read{root, file, ""};
  RenderSettings settings;
  settings.sun_direction = read.vector("sun_direction", -1, 1);
  // This has to come before normalize, which would divide by a length of zero.
  if (glm::length(settings.sun_direction) < 1e-3f) read.fail("sun_direction", "must not be zero");
  settings.sun_direction = glm::normalize(settings.sun_direction);
  settings.sun_color = read.vector("sun_color", 0, 4);
  settings.sky_ambient = read.vector("sky_ambient", 0, 4);
  settings.ground_ambient = read.vector("ground_ambient", 0, 4);
  settings.sky_zenith = read.vector("sky_zenith", 0, 1);
  settings.sky_horizon = read.vector("sky_horizon", 0, 1);
  settings.fog_start = read.number("fog_start", 0, 1);
  settings.field_of_view = read.number("field_of_view", 10, 150);
  // The cast drops any fraction, so 99.9 becomes 99.
  settings.max_particles_per_system =
      static_cast<int>(read.number("max_particles_per_system", 0, 100000));
  const auto& skin = read.at("skin_material");
  if (!skin.is_string()) read.fail("skin_material", "expected a material name");
  settings.skin_material = skin.get<std::string>();
  const auto& motions = read.at("state_motions");
  if (!motions.is_object()) read.fail("state_motions", "expected an object of state names");
  for (const auto& [state, entry] : motions.items()) {
    const std::string key = "state_motions/" + state;
    // Building the reader touches nothing in the entry, so it may precede the object check below.
    const Reader motion{entry, file, key + "/"};
    if (!entry.is_object()) read.fail(key.c_str(), "expected an object");
    StateMotion made;
    made.axis = motion.vector("axis", -1, 1);
    if (glm::length(made.axis) < 1e-3f) motion.fail("axis", "must not be zero");
    made.axis = glm::normalize(made.axis);
    // A continuous rate takes precedence: when it is present, degrees and seconds are neither
    // required nor read. Otherwise both must be there.
    if (entry.contains("degrees_per_second")) {
      made.degrees_per_second = motion.number("degrees_per_second", -3600, 3600);
    } else {
      made.degrees = motion.number("degrees", -360, 360);
      made.seconds = motion.number("seconds", 0, 600);
    }
    settings.state_motions.emplace(state, made);
  }
  const auto& scales = read.at("render_scale");
  if (!scales.is_object()) read.fail("render_scale", "expected an object of quality level names");
  // Each scale is looked up again by its level name through this reader, so an error names the
  // level, as in "render_scale/low".
  const Reader scale{scales, file, "render_scale/"};
  for (const auto& [level, entry] : scales.items())
    settings.render_scale.emplace(level, scale.number(level.c_str(), kMinRenderScale, 1));
  return settings;
}

// The result follows the order of `levels`, so index i holds the scale of levels[i]. The two sets
// of names must agree both ways: the first loop rejects a level without a scale, the second a
// scale without a level.
std::vector<float> render_scales_by_level(const RenderSettings& settings,
                                          const std::vector<std::string>& levels,
                                          const std::string& file) {
  std::vector<float> scales;
  for (const std::string& level : levels) {
    const auto found = settings.render_scale.find(level);
    if (found == settings.render_scale.end())
      throw std::runtime_error(file + ": render_scale: no scale for the quality level \"" + level +
                               "\" of config/device.json");
    scales.push_back(found->second);
  }
  for (const auto& [level, scale] : settings.render_scale)
    if (std::find(levels.begin(), levels.end(), level) == levels.end())
      throw std::runtime_error(file + ": render_scale/" + level +
                               ": config/device.json has no such quality level");
  return scales;
}

}  // namespace velmaro::render
