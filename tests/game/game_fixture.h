// A game on the project's configuration with a fresh data directory, starting in a test scene.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/headless_game.h"

namespace velmaro::testing {

inline std::filesystem::path fresh_data_dir(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("velmaro-test-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  return dir;
}

inline GameOptions test_options(const std::string& name, const std::string& scene) {
  GameOptions options;
  options.root = VELMARO_SOURCE_DIR;
  options.scene_dir = std::filesystem::path(VELMARO_SOURCE_DIR) / "tests/game/scenes";
  options.data_dir = fresh_data_dir(name);
  options.first_scene = scene;
  options.culture = "en_US";
  return options;
}

inline std::filesystem::path write_script(const std::filesystem::path& dir,
                                          const std::string& text) {
  std::filesystem::create_directories(dir);
  const auto path = dir / "test.script";
  std::ofstream(path) << text;
  return path;
}

}  // namespace velmaro::testing
