// velmaro: runs the game on the backend the command line chooses, following a script when
// one is given.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

#include "app/headless_game.h"
#include "app/window_game.h"
#include "game/game_types.h"
#include "platform/engine/log.h"
#include "platform/harness/world_dump.h"
#include "platform/store/store.h"

namespace {

// config/ and scenes/ sit beside the build folder that holds the program.
std::filesystem::path default_root() {
  // The error_code overload keeps a system without /proc from throwing; the function then falls
  // back to the current folder.
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    // Two steps up from the program: /games/velmaro/build/velmaro gives /games/velmaro. That
    // folder counts only if it holds config/game.json, so a program moved elsewhere uses the
    // current folder instead.
    const auto beside_build = program.parent_path().parent_path();
    if (std::filesystem::exists(beside_build / "config/game.json")) return beside_build;
  }
  return std::filesystem::current_path();
}

// "1280x720" as a width and height from 1 to 16384.
std::optional<std::pair<int, int>> parse_size(const std::string& text) {
  int width = 0;
  int height = 0;
  char x = 0;
  char rest = 0;
  // The fourth conversion is there to fail: 1280x720 fills three values and passes, 1280x720p also
  // fills rest and returns four, and 1280 alone returns one, so the last two are refused.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 || x != 'x')
    return std::nullopt;
  if (width < 1 || height < 1 || width > 16384 || height > 16384) return std::nullopt;
  return std::pair{width, height};
}

// A window opens by itself where there is somewhere to show it.
bool display_available() {
  // A variable that is set but empty counts as no display.
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = std::getenv(variable); value && *value) return true;
  return false;
}

int play(velmaro::Game& game, const std::string& script, int frames, bool real_time) {
  if (!game.start()) return 1;
  if (!script.empty()) return game.run_script(script);
  if (real_time) {
    // The cast holds only because main passes real_time as true solely with a WindowGame; any
    // other Game passed with true would be undefined behaviour.
    static_cast<velmaro::WindowGame&>(game).play_real_time();
    return 0;
  }
  game.run_frames(frames);
  std::cout << velmaro::dump_line(game.dump()) << std::endl;
  return 0;
}

// Progress that cannot be saved at the end makes a failed run, whatever else went well.
int run(velmaro::Game& game, const std::string& script, int frames, bool real_time) {
  const int status = play(game, script, frames, real_time);
  // finish runs even when the game did not start or its script failed; only an exception skips it.
  // A failure in play keeps its own code: 1 from play and 0 from finish gives 1, while 0 from play
  // and 1 from finish also gives 1.
  const int saved = game.finish();
  return status != 0 ? status : saved;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Velmaro, a small open-world game"};
  bool headless = false;
  bool window = false;
  std::string size = "1280x720";
  std::string script;
  std::string data_dir;
  std::string root;
  std::string culture;
  std::string scene;
  std::string record;
  int frames = 60;
  std::optional<int> memory_mb;
  std::optional<int> processors;
  app.add_flag("--headless", headless, "Run without a window, at a fixed frame rate");
  app.add_flag("--window", window,
               "Open the window even with no display found (SDL_VIDEODRIVER=offscreen draws "
               "without one)")
      ->excludes("--headless");
  // Checking here turns a bad size into a usage error and lets the window branch dereference
  // parse_size(size) without a test of its own; the default value parses too.
  app.add_option("--size", size, "The window's size, WIDTHxHEIGHT")
      ->check([](const std::string& text) {
        return parse_size(text) ? std::string() : "expected WIDTHxHEIGHT, e.g. 1280x720";
      });
  app.add_option("--script", script, "Run the commands of this script file")
      ->check(CLI::ExistingFile);
  app.add_option("--record", record,
                 "Write what the player does in the window to this file, as a script that "
                 "replays headless")
      ->excludes("--headless")
      ->excludes("--script");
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
    // CLI11 also throws for --help, with exit code 0. Real parse errors, whatever code CLI11 gives
    // them, leave with 2, which keeps them apart from the 1 returned when the game does not start.
    const int status = app.exit(error);
    return status == 0 ? 0 : 2;
  }

  // The listing needs only the type registry, so it returns before console logging, the root
  // folder or a backend is set up.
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
    // With neither flag the display decides: DISPLAY=:0 opens the window, and no display means a
    // headless run without complaint. --window skips that test.
    if (headless || (!window && !display_available())) {
      // The parser already refuses --record together with --headless, so this is reached only when
      // no display was found.
      if (!record.empty()) {
        std::cerr << "velmaro: --record needs the window, and no display was found (--window "
                     "opens it anyway)"
                  << std::endl;
        return 2;
      }
      velmaro::HeadlessGame game(options);
      return run(game, script, frames, false);
    }
    velmaro::WindowBackendOptions window_options;
    const auto [width, height] = *parse_size(size);
    // Vsync follows the same condition as real_time below: play in real time is paced to the
    // screen, while a script does not wait for it. In a window --frames has no effect, since play
    // returns before using it.
    window_options.window = {width, height, /*vsync=*/script.empty()};
    if (!record.empty()) window_options.tools.record_file = record;
    velmaro::WindowGame game(options, window_options);
    return run(game, script, frames, script.empty());
  } catch (const velmaro::WindowError& error) {
    std::cerr << "velmaro: " << error.what() << std::endl;
    return 1;
  } catch (const velmaro::StoreError& error) {
    std::cerr << "velmaro: " << error.what() << std::endl;
    return 1;
  } catch (const velmaro::ConfigError& error) {
    std::cerr << "velmaro: " << error.what() << std::endl;
    return 1;
  }
}
