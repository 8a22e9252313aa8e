// The game put together on a backend: the registered types, the world, the preference store
// and physics, the script's commands and the dump. The backend, which owns the input, audio,
// screen, GUI, device, OS and ad services, is reached only through its contract.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "economy/wallet_rewards.h"
#include "game/config_settings.h"
#include "game/game_config.h"
#include "game/game_options.h"
#include "platform/backends/backend.h"
#include "platform/engine/type_registry.h"
#include "platform/engine/world.h"
#include "platform/harness/script_runner.h"
#include "platform/services/services.h"

namespace velmaro {

class Preferences;
class SqlitePreferences;
class NumberFormat;
class SoundCues;
namespace physics {
class PhysicsSystem;
}
namespace audio {
class Soundscape;
}

class Game {
 public:
  // Throws ConfigError for bad configuration and StoreError for an unusable data directory.
  // The backend must outlive the game.
  Game(GameOptions options, Backend& backend);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  World& world() { return *world_; }
  const GameConfig& config() const { return config_; }
  const GameOptions& options() const { return options_; }
  Preferences& preferences();
  SqlitePreferences& store() { return *preferences_; }
  Backend& backend() { return backend_; }
  Services& services() { return services_; }
  ScriptRunner& script() { return script_; }

  // Loads the first scene; false when it cannot be loaded (the error is logged).
  bool start();
  // One world frame of the configured step; the backend begins it and, with `present`, draws
  // and shows it when it ends.
  void run_frame(bool present = true);
  void run_frames(int count);
  float frame_seconds() const { return 1.0f / static_cast<float>(config_.frames_per_second); }
  bool quit_requested() const { return backend_.quit_requested(); }
  // The last save failed and changes wait in memory (a full disk): the player is told.
  bool saving_fails() const;

  // At the end of play: saves what is still unsaved. Returns the program's exit status, 0, or
  // 1 after one error line when changes could not be saved.
  int finish();

  // The sounds of the frame that just ran: the cues look at the world, and the mixer places,
  // limits and plays what they asked for. Part of every run_frame.
  void mix_sound();
  audio::Soundscape& soundscape() { return *soundscape_; }

  // Adds a top-level entry to the dump, filled when the dump is taken.
  void add_dump_section(std::string name, std::function<nlohmann::json()> fill);
  nlohmann::json dump();

  // Runs a script file; returns the exit status (0, or 2 for a script error, which is
  // printed to standard error).
  int run_script(const std::filesystem::path& file);

 private:
  void add_core_commands();
  Object& unique_object(const std::string& name);
  Component& first_component(Object& object, const std::string& type);

  GameOptions options_;
  GameConfig config_;
  TypeRegistry types_;
  std::unique_ptr<SqlitePreferences> preferences_;
  std::unique_ptr<NumberFormat> number_format_;
  Backend& backend_;
  ConfigSettings settings_;
  WalletRewards wallet_rewards_;
  Services services_;
  std::unique_ptr<World> world_;
  std::unique_ptr<physics::PhysicsSystem> physics_;
  std::unique_ptr<audio::Soundscape> soundscape_;
  std::unique_ptr<SoundCues> sound_cues_;
  ScriptRunner script_;
  std::vector<std::pair<std::string, std::function<nlohmann::json()>>> dump_sections_;
  std::string status_;  // what the backend shows the player, empty: nothing
};

}  // namespace velmaro
