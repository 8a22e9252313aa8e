// What a benchmark's game starts from: the source tree's config and scenes, a data directory of
// its own in the temporary folder (which the benchmark removes when done), and one culture, so
// that every run formats its numbers alike.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/headless_game.h"

namespace velmaro {

inline GameOptions bench_game_options(const std::string& tag) {
  GameOptions options;
  options.root = VELMARO_SOURCE_DIR;
  options.data_dir = std::filesystem::temp_directory_path() /
                     ("velmaro-bench-" + tag + "-" + std::to_string(::getpid()));
  options.culture = "en_US";
  return options;
}

}  // namespace velmaro
