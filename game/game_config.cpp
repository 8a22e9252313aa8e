/*
 * Reads config/game.json and config/device.json into one GameConfig and refuses the first missing,
 * mistyped or out-of-range value with a ConfigError. read_config_file parses a file and makes sure
 * it holds an object; a Keys then owns that object and hands out each value through a check of its
 * type and range. The result is returned only after every check has passed, so a caller gets a
 * complete configuration or an exception.
 */
#include "game/game_config.h"

#include <cstdint>

#include "platform/engine/scene_file.h"
#include "platform/files/bounded_file.h"
#include "platform/files/excerpt.h"
#include "platform/files/json_document.h"

namespace velmaro {
namespace {

// Names the file and the key of whatever is missing or wrong.
class Keys {
 public:
  Keys(nlohmann::json object, std::string file)
      : object_(std::move(object)), file_(std::move(file)) {}

  [[noreturn]] void fail(const char* key, const std::string& what) const {
    throw ConfigError(file_ + ": \"" + key + "\" " + what);
  }

  // A key that is present but null passes here; the caller's type check refuses it.
  const nlohmann::json& at(const char* key) const {
    if (!object_.contains(key)) fail(key, "is missing");
    return object_.at(key);
  }

  std::string text(const char* key) const {
    const nlohmann::json& value = at(key);
    if (!value.is_string()) fail(key, "must be a string");
    return value.get<std::string>();
  }

  template <class T>
  T integer(const char* key, T min, T max) const {
    const auto value = json_integer<T>(at(key), min, max);
    if (!value)
      fail(key,
           "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    return *value;
  }

  // An empty list is accepted, so a caller that needs entries checks the size itself.
  std::vector<std::string> texts(const char* key) const {
    const nlohmann::json& value = at(key);
    if (!value.is_array()) fail(key, "must be a list of strings");
    std::vector<std::string> out;
    for (const auto& entry : value) {
      if (!entry.is_string()) fail(key, "must be a list of strings");
      out.push_back(entry.get<std::string>());
    }
    return out;
  }

 private:
  nlohmann::json object_;
  std::string file_;
};

// A frame is at least a millisecond of game time; a headless run counts frames in an int.
constexpr int kMaxFramesPerSecond = 1000;
// Disable raises the quality to index 5 on a capable device, so six levels must exist.
constexpr std::size_t kMinQualityLevels = 6;

}  // namespace

nlohmann::json read_config_file(const std::filesystem::path& root, const std::string& name) {
  const std::string file = "config/" + name;
  nlohmann::json document;
  // Both reader errors become ConfigError, so callers have one type to catch.
  try {
    document = read_json_file(root / "config" / name, kMaxConfigFileBytes, file);
  } catch (const FileReadError& error) {
    throw ConfigError(error.what());
  } catch (const JsonError& error) {
    throw ConfigError(error.what());
  }
  // Without this check a top-level list would be reported as a missing key, since contains() is
  // false for anything but an object.
  if (!document.is_object()) throw ConfigError(file + ": expected a JSON object");
  return document;
}

GameConfig read_game_config(const std::filesystem::path& root) {
  GameConfig config;
  const Keys game(read_config_file(root, "game.json"), "config/game.json");
  config.first_scene = game.text("first_scene");
  // Checked here, where the file and key are known, not at the first load.
  try {
    // Called only for its name check; the path it returns is dropped.
    scene_path(root / "scenes", config.first_scene);
  } catch (const SceneError&) {
    game.fail("first_scene",
              "must name a scene (letters, digits, _, - and spaces, in parts between /), not " +
                  quoted_excerpt(config.first_scene));
  }
  config.frames_per_second = game.integer("frames_per_second", 1, kMaxFramesPerSecond);
  // The type is spelled out because 0 and UINT64_MAX would deduce two different ones.
  config.random_seed = game.integer<std::uint64_t>("random_seed", 0, UINT64_MAX);

  const Keys device(read_config_file(root, "device.json"), "config/device.json");
  config.quality_levels = device.texts("quality_levels");
  if (config.quality_levels.size() < kMinQualityLevels)
    device.fail("quality_levels", "must list at least " + std::to_string(kMinQualityLevels) +
                                      " levels, not " +
                                      std::to_string(config.quality_levels.size()));
  // The range depends on the list just read: six levels allow 0 to 5. The size check above also
  // keeps the upper bound from becoming -1.
  config.quality_level =
      device.integer("quality_level", 0, static_cast<int>(config.quality_levels.size()) - 1);
  config.memory_mb = device.integer("memory_mb", 1, INT32_MAX);
  config.processors = device.integer("processors", 1, INT32_MAX);
  return config;
}

}  // namespace velmaro
