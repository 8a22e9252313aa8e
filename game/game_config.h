// The game's own settings from config/game.json and config/device.json.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace velmaro {

class ConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads one JSON file of config/; throws ConfigError naming the file and what is wrong.
nlohmann::json read_config_file(const std::filesystem::path& root, const std::string& name);

struct GameConfig {
  std::string first_scene;
  int frames_per_second = 60;
  std::uint64_t random_seed = 1;
  std::vector<std::string> quality_levels;
  int quality_level = 0;
  int memory_mb = 4096;
  int processors = 8;
};

GameConfig read_game_config(const std::filesystem::path& root);

}  // namespace velmaro
