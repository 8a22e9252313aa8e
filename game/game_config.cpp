#include "game/game_config.h"

#include <fstream>

namespace velmaro {
namespace {

template <class T>
T required(const nlohmann::json& object, const char* key, const std::string& file) {
  if (!object.contains(key)) throw ConfigError(file + ": \"" + key + "\" is missing");
  try {
    return object.at(key).get<T>();
  } catch (const nlohmann::json::exception&) {
    throw ConfigError(file + ": \"" + key + "\" has the wrong type");
  }
}

}  // namespace

nlohmann::json read_config_file(const std::filesystem::path& root, const std::string& name) {
  const std::string file = "config/" + name;
  std::ifstream in(root / "config" / name);
  if (!in) throw ConfigError(file + ": cannot be read");
  try {
    return nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& error) {
    throw ConfigError(file + ": malformed JSON at byte " + std::to_string(error.byte));
  }
}

GameConfig read_game_config(const std::filesystem::path& root) {
  GameConfig config;
  const auto game = read_config_file(root, "game.json");
  config.first_scene = required<std::string>(game, "first_scene", "config/game.json");
  config.frames_per_second = required<int>(game, "frames_per_second", "config/game.json");
  config.random_seed = required<std::uint64_t>(game, "random_seed", "config/game.json");
  if (config.frames_per_second <= 0)
    throw ConfigError("config/game.json: \"frames_per_second\" must be positive");

  const auto device = read_config_file(root, "device.json");
  config.quality_levels =
      required<std::vector<std::string>>(device, "quality_levels", "config/device.json");
  config.quality_level = required<int>(device, "quality_level", "config/device.json");
  config.memory_mb = required<int>(device, "memory_mb", "config/device.json");
  config.processors = required<int>(device, "processors", "config/device.json");
  if (config.quality_level < 0 ||
      config.quality_level >= static_cast<int>(config.quality_levels.size()))
    throw ConfigError(
        "config/device.json: \"quality_level\" is not an index of \"quality_levels\"");
  return config;
}

}  // namespace velmaro
