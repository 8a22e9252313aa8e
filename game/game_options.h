// What the program is started with.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace velmaro {

struct GameOptions {
  std::filesystem::path root;      // holds config/ and scenes/
  std::filesystem::path data_dir;  // the preference store and the save file
  std::string culture;             // empty: from the environment
  std::optional<int> memory_mb;    // the device profile, when given
  std::optional<int> processors;
  std::optional<std::string> first_scene;          // instead of the configured one
  std::optional<std::filesystem::path> scene_dir;  // instead of root/scenes (tests' own scenes)
};

// $XDG_DATA_HOME/velmaro, else ~/.local/share/velmaro.
std::filesystem::path default_data_dir();

}  // namespace velmaro
