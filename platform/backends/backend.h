// What a backend must do for the game: hand out its services, start and stop, begin each
// world frame by pumping its events into input and the ad services, end it by drawing and
// presenting, say when the user asked to quit, and add the script commands and dump sections
// only it can serve. The game talks to a backend through this contract alone.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/input.h"

namespace velmaro {

class World;
class ScriptRunner;
struct Services;

// What the game's configuration tells a backend when it starts.
struct BackendSetup {
  std::filesystem::path root;      // holds config/ and scenes/
  std::filesystem::path data_dir;  // the OS service's data directory
  std::vector<std::string> quality_levels;
  int quality_level = 0;
  int memory_mb = 0;  // the device profile the configuration gives ...
  int processors = 0;
  std::optional<int> memory_override;  // ... and what the command line says instead
  std::optional<int> processors_override;
  KeyBindings key_bindings;  // config/controls.json: the keys of the game's actions
};

class Backend {
 public:
  using DumpSection = std::pair<std::string, std::function<nlohmann::json()>>;

  virtual ~Backend() = default;
  // "headless" or "window", as the dump names it.
  virtual std::string_view name() const = 0;

  // Makes the services and puts them into `services`; throws ConfigError for bad
  // configuration. Called once, before the world exists.
  virtual void start(const BackendSetup& setup, Services& services) = 0;
  // Called once the world exists and before its first scene loads.
  virtual void attach(World& world) = 0;
  virtual void stop() = 0;

  // The start of a world frame: events go into input, the ad services deliver theirs.
  virtual void begin_frame(double unscaled_now_seconds) = 0;
  // The end of a world frame: draw it and present it (nothing to do headless).
  virtual void end_frame(World& world) = 0;
  virtual bool quit_requested() const = 0;
  // A line the player must see for as long as it lasts (progress that cannot be saved);
  // empty when there is none. Nothing is drawn headless.
  virtual void show_status(std::string_view text) = 0;

  // The commands a script may use on this backend: keys, clicks, the screen, the device, the
  // simulated ad networks, screenshots.
  virtual void add_script_commands(ScriptRunner& script, World& world) = 0;
  // Top-level entries this backend adds to the dump.
  virtual std::vector<DumpSection> dump_sections() = 0;
};

}  // namespace velmaro
