// A game on the project's configuration with a fresh data directory, starting in a test scene.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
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

// A game on the project's own configuration and scenes, from the menu, with a fresh data
// directory.
inline GameOptions project_options(const std::string& name) {
  GameOptions options = test_options(name, "ToMenu");
  options.scene_dir = std::filesystem::path(VELMARO_SOURCE_DIR) / "scenes";
  return options;
}

// The dump's entry for the object of that name.
inline nlohmann::json object_named(const nlohmann::json& dump, const std::string& name) {
  for (const auto& object : dump["objects"])
    if (object["name"] == name) return object;
  throw std::runtime_error("no object " + name + " in the dump");
}

inline std::filesystem::path write_script(const std::filesystem::path& dir,
                                          const std::string& text) {
  std::filesystem::create_directories(dir);
  const auto path = dir / "test.script";
  std::ofstream(path) << text;
  return path;
}

}  // namespace velmaro::testing
