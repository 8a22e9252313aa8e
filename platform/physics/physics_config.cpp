/*
 * Reads the physics settings from JSON into a PhysicsConfig and reports file and parse errors as
 * PhysicsError. load_physics_config fetches the text and passes it to parse_physics_config, which
 * checks the top-level keys and lets a ConfigReader fill in gravity, layer names and ignored
 * pairs. Names are read before pairs because a pair may refer to a layer by name. The first
 * problem throws, so a caller gets a complete config or none.
 */
#include "platform/physics/physics_config.h"

#include <set>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "platform/files/bounded_file.h"
#include "platform/files/excerpt.h"
#include "platform/files/json_document.h"

namespace velmaro::physics {
namespace {

using nlohmann::json;

class ConfigReader {
 public:
  // Keeps a view of the source name, not a copy, so the caller's string must outlive the reader.
  explicit ConfigReader(std::string_view source) : source_(source) {}

  [[noreturn]] void fail(std::string_view where, std::string_view what) const {
    throw PhysicsError(std::string(source_) + ": " + std::string(where) + ": " + std::string(what));
  }

  void expect_only_keys(const json& object, std::string_view where,
                        std::initializer_list<std::string_view> keys) const {
    for (const auto& [key, value] : object.items()) {
      bool known = false;
      for (auto allowed : keys) known = known || key == allowed;
      if (!known) fail(where, "unknown key " + quoted_excerpt(key));
    }
  }

  glm::vec3 read_gravity(const json& root) const {
    auto found = root.find("gravity");
    // Gravity must be given, while "layers" and "ignore" may be left out.
    if (found == root.end()) fail("gravity", "missing; expected [x, y, z]");
    if (!found->is_array() || found->size() != 3) fail("gravity", "expected [x, y, z]");
    glm::vec3 gravity;
    for (int i = 0; i < 3; ++i) {
      const json& component = (*found)[i];
      std::string where = "gravity[" + std::to_string(i) + "]";
      if (!component.is_number()) fail(where, "expected a number");
      // A valid JSON number can still be too large for a float, such as 1e300, so the conversion
      // has its own failure.
      const auto value = json_float(component);
      if (!value) fail(where, "expected a number within a float's range");
      gravity[i] = *value;
    }
    return gravity;
  }

  void read_layers(const json& root, PhysicsConfig& config) const {
    auto found = root.find("layers");
    if (found == root.end()) return;
    if (!found->is_object()) fail("layers", "expected an object");
    expect_only_keys(*found, "layers", {"names"});
    auto names = found->find("names");
    if (names == found->end()) return;
    if (!names->is_object()) fail("layers.names", "expected an object of \"index\": \"name\"");
    std::set<std::string> seen;
    for (const auto& [key, value] : names->items()) {
      std::string where = "layers.names." + quoted_excerpt(key);
      Layer layer = parse_layer_index(key);
      // Catches the -1 of a malformed key as well as an index such as 40, which parses but lies
      // past 31.
      if (!is_valid_layer(layer)) fail(where, "the key must be a layer index from 0 to 31");
      // The type is tested first because get<std::string>() on another type throws the JSON
      // library's own exception, not PhysicsError.
      if (!value.is_string() || value.get<std::string>().empty()) {
        fail(where, "expected a non-empty name");
      }
      const auto& name = value.get_ref<const std::string&>();
      // Names must be unique because read_layer_ref returns the first layer that matches.
      if (!seen.insert(name).second)
        fail(where, "the name " + quoted_excerpt(name) + " is used twice");
      config.layer_names[layer] = name;
    }
  }

  void read_ignored_pairs(const json& root, PhysicsConfig& config) const {
    auto found = root.find("ignore");
    if (found == root.end()) return;
    if (!found->is_array()) fail("ignore", "expected a list of [layer, layer] pairs");
    for (std::size_t i = 0; i < found->size(); ++i) {
      const json& pair = (*found)[i];
      std::string where = "ignore[" + std::to_string(i) + "]";
      if (!pair.is_array() || pair.size() != 2) fail(where, "expected [layer, layer]");
      Layer a = read_layer_ref(pair[0], where + "[0]", config);
      Layer b = read_layer_ref(pair[1], where + "[1]", config);
      // ignore shifts and indexes without checking. Both values are within 0..31 here, since
      // read_layer_ref throws otherwise.
      config.layers.ignore(a, b);
    }
  }

 private:
  // Accepts one spelling per index: "7" gives 7, while "07", "+7" and "" give -1. This way two
  // different keys cannot mean the same layer, and the two-character limit keeps std::stoi from
  // overflowing.
  static Layer parse_layer_index(const std::string& text) {
    if (text.empty() || text.size() > 2) return -1;
    for (char c : text) {
      if (c < '0' || c > '9') return -1;
    }
    if (text.size() == 2 && text[0] == '0') return -1;
    return std::stoi(text);
  }

  // A layer is named either by its index or by a name from layers.names.
  Layer read_layer_ref(const json& value, const std::string& where,
                       const PhysicsConfig& config) const {
    // A number written as 3.0 is not an integer to the JSON library and ends at the last fail.
    if (value.is_number_integer()) {
      const auto index = json_integer<Layer>(value, 0, kLayerCount - 1);
      if (!index) fail(where, "layer index must be from 0 to 31");
      return *index;
    }
    if (value.is_string()) {
      const auto& name = value.get_ref<const std::string&>();
      for (Layer layer = 0; layer < kLayerCount; ++layer) {
        if (config.layer_names[layer] == name) return layer;
      }
      fail(where, "no layer is named " + quoted_excerpt(name) + " in layers.names");
    }
    fail(where, "expected a layer index or a layer name");
  }

  std::string_view source_;
};

}  // namespace

PhysicsConfig parse_physics_config(std::string_view json_text, std::string_view source_name) {
  ConfigReader reader(source_name);
  json root;
  try {
    root = parse_json(json_text, source_name);
  } catch (const JsonError& error) {
    throw PhysicsError(error.what());
  }
  // Must come before the readers: find on a non-object finds nothing, so an empty array would be
  // reported as missing gravity.
  if (!root.is_object()) reader.fail("top level", "expected an object");
  reader.expect_only_keys(root, "top level", {"gravity", "layers", "ignore"});

  PhysicsConfig config;
  config.gravity = reader.read_gravity(root);
  reader.read_layers(root, config);
  reader.read_ignored_pairs(root, config);
  return config;
}

PhysicsConfig load_physics_config(const std::filesystem::path& file) {
  std::string text;
  try {
    text = read_bounded_file(file, kMaxConfigFileBytes, file.string());
  } catch (const FileReadError& error) {
    throw PhysicsError(error.what());
  }
  // The temporary from file.string() lives until this call returns, which is as long as the
  // reader's view of it is needed.
  PhysicsConfig config = parse_physics_config(text, file.string());
  spdlog::debug("physics: loaded {}", file.string());
  return config;
}

}  // namespace velmaro::physics
