/*
 * Turns the parsed JSON of the render settings into a checked RenderSettings, then matches its
 * per-level maps against a list of quality levels. read_render_settings comes first and stops at
 * the first bad value with a runtime_error naming the file and the key's path, but it does not
 * know which level names exist. level_looks takes its result together with the names and, once
 * each map has exactly those levels, returns one LevelLook per name in the list's order.
 */
#include "platform/render/render_settings.h"

#include <algorithm>
#include <stdexcept>

namespace velmaro::render {
namespace {

// Checked access to one JSON object. It holds references to root and file, so both must outlive
// it. The prefix makes errors in nested objects show the full path: a reader for a state "Spin"
// reports "state_motions/Spin/axis: missing".
struct Reader {
  const nlohmann::json& root;
  const std::string& file;
  std::string prefix;  // where root lies in the file, "" for the top

  [[noreturn]] void fail(const char* key, const std::string& what) const {
    throw std::runtime_error(file + ": " + prefix + key + ": " + what);
  }
  // Checking first gives the error the file and key path, which the JSON library's own exception
  // would lack.
  const nlohmann::json& at(const char* key) const {
    if (!root.is_object() || !root.contains(key)) fail(key, "missing");
    return root.at(key);
  }
  float number(const char* key, float low, float high) const {
    const auto& v = at(key);
    // Both bounds are allowed. The value is compared as a double, so one too large for a float is
    // refused before it is narrowed, and the negated test also refuses NaN.
    if (!v.is_number() || !(v.get<double>() >= low && v.get<double>() <= high))
      fail(key, "expected a number in [" + std::to_string(low) + ", " + std::to_string(high) + "]");
    return v.get<float>();
  }
  vec3 vector(const char* key, float low, float high) const {
    const auto& v = at(key);
    if (!v.is_array() || v.size() != 3) fail(key, "expected 3 numbers");
    vec3 out;
    // Each component is checked against the same inclusive range, so one bad component rejects the
    // whole vector.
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
  // Normalizing divides by the length, so a near-zero vector must be refused first. (0, -1, 1) has
  // length 1.41 and becomes about (0, -0.71, 0.71).
  if (glm::length(settings.sun_direction) < 1e-3f) read.fail("sun_direction", "must not be zero");
  settings.sun_direction = glm::normalize(settings.sun_direction);
  settings.sun_color = read.vector("sun_color", 0, 4);
  settings.sky_ambient = read.vector("sky_ambient", 0, 4);
  settings.ground_ambient = read.vector("ground_ambient", 0, 4);
  settings.sky_zenith = read.vector("sky_zenith", 0, 1);
  settings.sky_horizon = read.vector("sky_horizon", 0, 1);
  settings.fog_start = read.number("fog_start", 0, 1);
  settings.field_of_view = read.number("field_of_view", 10, 150);
  // A fraction is cut off, not refused: 99.9 gives 99.
  settings.max_particles_per_system =
      static_cast<int>(read.number("max_particles_per_system", 0, 100000));
  const auto& skin = read.at("skin_material");
  if (!skin.is_string()) read.fail("skin_material", "expected a material name");
  settings.skin_material = skin.get<std::string>();
  // Unlike skin_material, these keys may be absent, and the field then keeps the value
  // RenderSettings starts with. A key that is present must still hold a string.
  for (const auto& [key, name] : {std::pair("hair_material", &settings.hair_material),
                                  std::pair("eye_material", &settings.eye_material),
                                  std::pair("trousers_material", &settings.trousers_material)}) {
    if (!root.contains(key)) continue;
    const auto& value = read.at(key);
    if (!value.is_string()) read.fail(key, "expected a material name");
    *name = value.get<std::string>();
  }
  const auto& motions = read.at("state_motions");
  if (!motions.is_object()) read.fail("state_motions", "expected an object of state names");
  for (const auto& [state, entry] : motions.items()) {
    const std::string key = "state_motions/" + state;
    // The nested reader only stores a reference to entry, so making it before the object check
    // below is harmless; its prefix ends in a slash because fail appends the key directly.
    const Reader motion{entry, file, key + "/"};
    if (!entry.is_object()) read.fail(key.c_str(), "expected an object");
    StateMotion made;
    made.axis = motion.vector("axis", -1, 1);
    if (glm::length(made.axis) < 1e-3f) motion.fail("axis", "must not be zero");
    made.axis = glm::normalize(made.axis);
    // A motion is given either as a steady rate or as an angle with a time. When the rate is
    // present the other two keys are not read, even if they are there; without it both are
    // required.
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
  const Reader scale{scales, file, "render_scale/"};
  // The value is looked up again by name, so that a range error reads "render_scale/" followed by
  // the level.
  for (const auto& [level, entry] : scales.items())
    settings.render_scale.emplace(level, scale.number(level.c_str(), kMinRenderScale, 1));
  const auto& filters = read.at("stretch_filter");
  if (!filters.is_object())
    read.fail("stretch_filter", "expected an object of quality level names");
  for (const auto& [level, entry] : filters.items()) {
    const std::string key = "stretch_filter/" + level;
    // Comparing a JSON value with a string is simply false for a number or null, so those end in
    // the error below without a type check of their own.
    if (entry == "nearest")
      settings.stretch_filter.emplace(level, StretchFilter::nearest);
    else if (entry == "linear")
      settings.stretch_filter.emplace(level, StretchFilter::linear);
    else
      read.fail(key.c_str(), "expected \"nearest\" or \"linear\"");
  }
  const auto& prepasses = read.at("depth_prepass");
  if (!prepasses.is_object())
    read.fail("depth_prepass", "expected an object of quality level names");
  for (const auto& [level, entry] : prepasses.items()) {
    const std::string key = "depth_prepass/" + level;
    // Only true and false pass; 0 and 1 are numbers in JSON and are refused.
    if (!entry.is_boolean()) read.fail(key.c_str(), "expected true or false");
    settings.depth_prepass.emplace(level, entry.get<bool>());
  }
  const auto& samples = read.at("msaa");
  if (!samples.is_object()) read.fail("msaa", "expected an object of quality level names");
  for (const auto& [level, entry] : samples.items()) {
    const std::string key = "msaa/" + level;
    // Anything but an integer becomes -1, which the test below refuses along with counts such as
    // 3. A value written 4.0 is parsed as a float, so it fails too.
    const int count = entry.is_number_integer() ? entry.get<int>() : -1;
    if (count != 1 && count != 2 && count != 4 && count != 8)
      read.fail(key.c_str(), "expected a sample count of 1 (off), 2, 4 or 8");
    settings.msaa.emplace(level, count);
  }
  return settings;
}

namespace {

// Every level has an entry in `by_level` and every entry a level.
template <typename Value>
void check_levels(const std::map<std::string, Value, std::less<>>& by_level, const char* key,
                  const std::vector<std::string>& levels, const std::string& file) {
  // Catches a level without an entry, the case that would leave level_looks nothing to find.
  for (const std::string& level : levels)
    if (!by_level.contains(level))
      throw std::runtime_error(file + ": " + key + ": no entry for the quality level \"" + level +
                               "\" of config/device.json");
  // Catches the reverse, a misspelt or outdated entry that would otherwise be ignored: with levels
  // low and high, an entry "ultra" is reported here.
  for (const auto& [level, value] : by_level)
    if (std::find(levels.begin(), levels.end(), level) == levels.end())
      throw std::runtime_error(file + ": " + key + "/" + level +
                               ": config/device.json has no such quality level");
}

}  // namespace

std::vector<LevelLook> level_looks(const RenderSettings& settings,
                                   const std::vector<std::string>& levels,
                                   const std::string& file) {
  // These checks must come before the loop below, which dereferences the result of find without
  // comparing it to end.
  check_levels(settings.render_scale, "render_scale", levels, file);
  check_levels(settings.stretch_filter, "stretch_filter", levels, file);
  check_levels(settings.depth_prepass, "depth_prepass", levels, file);
  check_levels(settings.msaa, "msaa", levels, file);
  std::vector<LevelLook> looks;
  // The list's order is kept, not the maps' sorted one, so looks[i] belongs to levels[i].
  for (const std::string& level : levels)
    looks.push_back(
        {settings.render_scale.find(level)->second, settings.stretch_filter.find(level)->second,
         settings.depth_prepass.find(level)->second, settings.msaa.find(level)->second});
  return looks;
}

}  // namespace velmaro::render
