// velmaro: runs the game on the backend the command line chooses, following a script when
// one is given.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>

#include "app/headless_game.h"
#include "game/game_types.h"
#include "platform/backends/headless/world_dump.h"
#include "platform/engine/log.h"
#include "platform/store/store.h"

namespace {

// config/ and scenes/ sit beside the build folder that holds the program.
std::filesystem::path default_root() {
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const auto beside_build = program.parent_path().parent_path();
    if (std::filesystem::exists(beside_build / "config/game.json")) return beside_build;
  }
  return std::filesystem::current_path();
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Velmaro, a small open-world game"};
  bool headless = true;
  std::string script;
  std::string data_dir;
  std::string root;
  std::string culture;
  std::string scene;
  int frames = 60;
  std::optional<int> memory_mb;
  std::optional<int> processors;
  app.add_flag("--headless", headless, "Run without a window (the only backend for now)");
  app.add_option("--script", script, "Run the commands of this script file")
      ->check(CLI::ExistingFile);
  app.add_option("--data-dir", data_dir, "Where the preference store and the save file live");
  app.add_option("--root", root, "The folder that holds config/ and scenes/")
      ->check(CLI::ExistingDirectory);
  app.add_option("--culture", culture, "The culture numbers are shown in, e.g. de_DE");
  app.add_option("--scene", scene, "Start in this scene instead of the configured first one");
  app.add_option("--frames", frames, "Without a script: how many frames to run")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--memory", memory_mb, "The device's memory in MB")->check(CLI::PositiveNumber);
  app.add_option("--cpus", processors, "The device's processor count")->check(CLI::PositiveNumber);
  bool list_types = false;
  app.add_flag("--list-types", list_types,
               "Print every component type with its fields and operations");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int status = app.exit(error);
    return status == 0 ? 0 : 2;
  }

  if (list_types) {
    velmaro::TypeRegistry types;
    velmaro::register_game_types(types);
    for (const auto& name : types.names()) {
      const auto& info = *types.find(name);
      std::cout << name << "\n";
      for (const auto& field : info.fields)
        std::cout << "  field " << field.name << ": " << field.type << "\n";
      for (const auto& op : info.operations)
        std::cout << "  operation " << op.name << (op.takes_argument ? "(argument)" : "()") << "\n";
    }
    return 0;
  }

  velmaro::log_to_console();
  velmaro::GameOptions options;
  options.root = root.empty() ? default_root() : std::filesystem::path(root);
  options.data_dir =
      data_dir.empty() ? velmaro::default_data_dir() : std::filesystem::path(data_dir);
  options.culture = culture;
  options.memory_mb = memory_mb;
  options.processors = processors;
  if (!scene.empty()) options.first_scene = scene;

  try {
    velmaro::HeadlessGame game(options);
    if (!game.start()) return 1;
    if (!script.empty()) return game.run_script(script);
    game.run_frames(frames);
    std::cout << velmaro::dump_line(game.dump()) << std::endl;
    return 0;
  } catch (const velmaro::StoreError& error) {
    std::cerr << "velmaro: " << error.what() << std::endl;
    return 1;
  } catch (const velmaro::ConfigError& error) {
    std::cerr << "velmaro: " << error.what() << std::endl;
    return 1;
  }
}
