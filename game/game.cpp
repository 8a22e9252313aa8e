/*
 * Assembles the game from its configuration, services, backend and world, then runs it frame by
 * frame, for a player or for a headless script. The constructor wires the parts in order of need:
 * the services are set before the world is built on them, and the world exists before physics,
 * sound cues and the backend attach to it. Afterwards start loads the first scene, run_frame steps
 * the world and then deals with saving, sound and presenting, and finish makes the last save.
 * Script commands drive these same frames, and dump gathers the state into one JSON object.
 */
#include "game/game.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "economy/wallet_state.h"
#include "game/controls_config.h"
#include "game/culture_number_format.h"
#include "game/game_types.h"
#include "platform/audio/soundscape.h"
#include "platform/engine/camera.h"
#include "platform/engine/live_edit.h"
#include "platform/engine/log.h"
#include "platform/engine/scenes.h"
#include "platform/engine/ui.h"
#include "platform/files/excerpt.h"
#include "platform/harness/world_dump.h"
#include "platform/packages/vehicle_tuning.h"
#include "platform/physics/physics_system.h"
#include "platform/store/store.h"
#include "platform/text/culture.h"
#include "save_travel/save_slot_file.h"
#include "save_travel/save_system.h"
#include "sound/sound_cues.h"

namespace velmaro {

// An empty variable counts as unset. With XDG_DATA_HOME empty and HOME set to /home/u the result
// is /home/u/.local/share/velmaro; with neither set, the data goes under the current directory.
std::filesystem::path default_data_dir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "velmaro";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local/share/velmaro";
  return std::filesystem::current_path() / "velmaro-data";
}

// The initialisers read options_.root because the parameter has been moved from by then. Members
// are initialised in the order the class declares them, so options_ has to stay declared before
// config_ and settings_.
Game::Game(GameOptions options, Backend& backend)
    : options_(std::move(options)),
      config_(read_game_config(options_.root)),
      backend_(backend),
      settings_(options_.root) {
  register_game_types(types_);
  // The save slot reads config/save.json only when it first saves or loads: a value it could
  // never write with stops the game here, before play.
  try {
    find_save_slot_file(settings_, options_.data_dir);
  } catch (const std::exception& error) {
    throw ConfigError(error.what());
  }
  // Retries of a failed save are spaced in game time, which runs with the clock in the window.
  preferences_ = SqlitePreferences::open(
      options_.data_dir, [this] { return world_ ? world_->time().unscaled_now() : 0.0; });
  number_format_ = std::make_unique<CultureNumberFormat>(choose_culture(options_.culture));
  try {
    backend_.start({.root = options_.root,
                    .data_dir = options_.data_dir,
                    .quality_levels = config_.quality_levels,
                    .quality_level = config_.quality_level,
                    .memory_mb = config_.memory_mb,
                    .processors = config_.processors,
                    .memory_override = options_.memory_mb,
                    .processors_override = options_.processors,
                    .key_bindings = read_key_bindings(options_.root)},
                   services_);
  } catch (const ConfigError&) {
    // Caught ahead of the general handler so that it passes on unchanged: read_key_bindings runs
    // inside this try, and its message already names the file and the key.
    throw;
  } catch (const std::exception& error) {
    throw ConfigError(error.what());
  }
  // Set after the backend has started, so these entries replace whatever start may have put in the
  // same places.
  services_.preferences_service = preferences_.get();
  services_.number_format_service = number_format_.get();
  services_.settings_service = &settings_;
  try {
    audio::AudioConfig audio_config =
        audio::load_audio_config(options_.root / "config/audio.json", "config/audio.json");
    // The cues are read out of audio_config first, because the next statement moves it into the
    // soundscape.
    sound_cues_ =
        std::make_unique<SoundCues>(read_cue_tuning(audio_config.cues, "config/audio.json"),
                                    read_drive_keys(settings_.file("vehicles")));
    soundscape_ = std::make_unique<audio::Soundscape>(std::move(audio_config), services_.audio());
  } catch (const std::exception& error) {
    throw ConfigError(error.what());
  }
  services_.sound_service = soundscape_.get();
  services_.rewards_service = &wallet_rewards_;

  // Until this line the clock given to the preference store returns 0; from here it follows the
  // world's unscaled time.
  world_ = std::make_unique<World>(types_, services_);
  world_->scenes().set_root(options_.scene_dir.value_or(options_.root / "scenes"));
  // Seeded before start loads the first scene, so random draws made during that load already
  // follow the configured seed.
  world_->random().seed(config_.random_seed);
  try {
    physics_ = std::make_unique<physics::PhysicsSystem>(
        *world_, physics::load_physics_config(options_.root / "config/physics.json"));
  } catch (const physics::PhysicsError& error) {
    // Only a PhysicsError is converted here; any other exception leaves the constructor with its
    // own type.
    throw ConfigError(error.what());
  }
  // This hook, like the dump sections and script commands below, captures this, so a Game has to
  // stay at one address once it is built.
  world_->on_frame_start([this] { backend_.begin_frame(world_->time().unscaled_now()); });
  sound_cues_->attach(*world_);
  backend_.attach(*world_);

  add_dump_section("backend", [this] { return std::string(backend_.name()); });
  add_dump_section("prefs", [this] {
    return nlohmann::json{{"ints", preferences_->all_ints()},
                          {"strings", preferences_->all_strings()}};
  });
  add_dump_section("slot", [] {
    const SaveSystem* slot = SaveSystem::instance.get_or_null();
    // A scene without a live save system dumps the slot as null, so the section is present either
    // way.
    return slot ? slot->slot_state() : nlohmann::json(nullptr);
  });
  add_dump_section("wallet", [this] { return wallet_state(*preferences_); });
  add_dump_section("status", [this] { return status_; });
  add_dump_section("sound", [this] { return soundscape_->to_json(); });
  for (auto& [name, fill] : backend_.dump_sections())
    add_dump_section(std::move(name), std::move(fill));
  add_core_commands();
  backend_.add_script_commands(script_, *world_);
}

Game::~Game() {
  // The mixer stops its voices while the backend's output is still there.
  soundscape_.reset();
  // The soundscape is gone by now, so the pointer to it is cleared before the backend stops.
  services_.sound_service = nullptr;
  // Runs while the world and the stores still exist: members are destroyed only after this body
  // ends.
  backend_.stop();
}

Preferences& Game::preferences() {
  return *preferences_;
}

bool Game::saving_fails() const {
  return preferences_->saving_fails();
}

// Calls save_now and not save, whose retries after a failure are spaced out in time: on quitting
// there is no later frame to retry in. Returns 0 when the store was written and 1, with a log
// entry, when it was not.
int Game::finish() {
  if (preferences_->save_now()) return 0;
  log_error("Quitting with progress not saved: the preference store " +
            preferences_->file().string() + " could not be written");
  return 1;
}

bool Game::start() {
  // A first scene given in the options wins over the configured one.
  return world_->scenes().load_now(options_.first_scene.value_or(config_.first_scene));
}

namespace {
constexpr const char* kUnsavedNotice = "Progress not saved: the disk may be full. Retrying...";
}  // namespace

// The world steps first, so a save that fails during this frame is reported in the same frame and
// the sound is mixed from the camera's new position. With present false only the backend's
// end_frame is left out.
void Game::run_frame(bool present) {
  world_->run_frame(frame_seconds());
  // Retried here too, every few seconds, in scenes where nothing saves each frame (the menu).
  if (saving_fails()) preferences_->save();
  // Asked again after the retry above, so a save that got through clears the notice at once.
  const std::string_view status = saving_fails() ? kUnsavedNotice : "";
  // The backend is told only when the text changes, not on every frame of a long failure.
  if (status != status_) {
    status_ = status;
    backend_.show_status(status_);
  }
  mix_sound();
  if (present) backend_.end_frame(*world_);
}

// The listener is the main camera's position and right axis. Without a camera both calls below get
// an empty optional.
void Game::mix_sound() {
  std::optional<audio::Listener> listener;
  if (const Camera* camera = world_->main_camera())
    listener = audio::Listener{camera->object().position(), camera->object().right()};
  // The cues come before end_frame, so what they start or change belongs to this frame's mix.
  sound_cues_->update(*world_, listener ? std::optional<vec3>(listener->position) : std::nullopt);
  soundscape_->end_frame(listener, world_->time().unscaled_frame_step());
}

void Game::run_frames(int count) {
  // Quitting is tested before each frame: a quit requested during the third frame of ten leaves
  // seven unrun. A count of 0 runs nothing.
  for (int i = 0; i < count && !quit_requested(); ++i) run_frame();
}

void Game::add_dump_section(std::string name, std::function<nlohmann::json()> fill) {
  dump_sections_.emplace_back(std::move(name), std::move(fill));
}

nlohmann::json Game::dump() {
  nlohmann::json out = dump_world(*world_);
  // Sections are assigned by name in the order they were added, so a later one replaces an earlier
  // one, or a part of the world dump, that has the same name.
  for (const auto& [name, fill] : dump_sections_) out[name] = fill();
  // Done last so that it covers the added sections as well as the world.
  shorten_floats(out);
  return out;
}

// Searches the whole list even after a match, because a second object of the same name must be an
// error: acting on whichever came first would make a script depend on object order.
Object& Game::unique_object(const std::string& name) {
  Object* found = nullptr;
  for (Object* object : world_->objects()) {
    if (object->name() != name) continue;
    if (found) throw ScriptArgumentError("more than one object is named " + quoted_excerpt(name));
    found = object;
  }
  if (!found) throw ScriptArgumentError("no object is named " + quoted_excerpt(name));
  return *found;
}

Component& Game::first_component(Object& object, const std::string& type) {
  // Components that are no longer alive are passed over, so a script cannot reach one that has
  // ended but is still listed.
  for (const auto& c : object.components())
    if (c->alive() && c->type_name() == type) return *c;
  throw ScriptArgumentError(quoted_excerpt(object.name()) + " has no component " +
                            quoted_excerpt(type));
}

// The two numbers before each usage text are the fewest and the most arguments, as "call" with 3
// and 4 shows. The handlers index their arguments relying on those bounds.
void Game::add_core_commands() {
  script_.add("frames", {1, 1, "frames N", [this](const ScriptRunner::Args& a) {
                           const int n = parse_int_argument(a[0], "the frame count");
                           if (n < 0)
                             throw ScriptArgumentError("the frame count cannot be negative");
                           run_frames(n);
                         }});
  script_.add("seconds", {1, 1, "seconds S", [this](const ScriptRunner::Args& a) {
                            const float s = parse_float_argument(a[0], "the seconds");
                            if (s < 0) throw ScriptArgumentError("the seconds cannot be negative");
                            // Whole frames at the fixed rate, rounded to the nearest frame; a
                            // run counts its frames in an int.
                            const double frames = double{s} * config_.frames_per_second + 0.5;
                            // Compared as a double before the cast below, since converting a value
                            // outside int's range is undefined.
                            if (frames > INT_MAX)
                              throw ScriptArgumentError(
                                  "the seconds must be at most " +
                                  std::to_string(INT_MAX / config_.frames_per_second) + " at " +
                                  std::to_string(config_.frames_per_second) + " frames per second");
                            // The cast drops the fraction, which together with the added 0.5
                            // rounds to nearest: at 60 frames per second, 0.51 seconds gives 30.6
                            // + 0.5 = 31.1, so 31 frames.
                            run_frames(static_cast<int>(frames));
                          }});
  script_.add(
      "move",
      {4, 4, "move NAME X Y Z", [this](const ScriptRunner::Args& a) {
         Object& object = unique_object(a[0]);
         const vec3 position{parse_float_argument(a[1], "X"), parse_float_argument(a[2], "Y"),
                             parse_float_argument(a[3], "Z")};
         // Under a parent the position is kept in the parent's space, where it
         // can overflow; physics cannot place a body at infinity.
         const vec3 local = object.parent() ? object.parent()->from_world(position) : position;
         if (!std::isfinite(local.x) || !std::isfinite(local.y) || !std::isfinite(local.z))
           throw ScriptArgumentError(
               "the position cannot be simulated: it is "
               "beyond a float's range under the parent " +
               quoted_excerpt(object.parent()->name()));
         // Takes the world position as given; the local one was worked out only to test its range.
         object.set_position(position);
       }});
  script_.add("press", {1, 1, "press NAME", [this](const ScriptRunner::Args& a) {
                          Object& object = unique_object(a[0]);
                          auto buttons = object.find_all<UiButton>();
                          if (buttons.empty())
                            throw ScriptArgumentError(quoted_excerpt(a[0]) + " is not a button");
                          for (UiButton* button : buttons) {
                            if (!button->active_and_enabled() || !button->interactable) {
                              // A button that cannot be pressed is a note and not an error, so the
                              // script goes on. It is written to stderr to keep it out of the dump
                              // lines on stdout.
                              std::cerr << "note: button \"" << a[0]
                                        << "\" cannot be pressed now\n";
                              continue;
                            }
                            world_->run_hook(*button, "button", [&] { button->press(); });
                          }
                        }});
  script_.add(
      "call",
      {3, 4, "call NAME COMPONENT OPERATION [ARGUMENT]", [this](const ScriptRunner::Args& a) {
         Object& object = unique_object(a[0]);
         Component* target = nullptr;
         // Picks the first live component of the type, the same choice "set" makes through
         // first_component.
         for (const auto& c : object.components())
           if (c->alive() && c->type_name() == a[1] && !target) target = c.get();
         if (!target)
           throw ScriptArgumentError(quoted_excerpt(a[0]) + " has no component " +
                                     quoted_excerpt(a[1]));
         const OperationInfo* op = target->type().find_operation(a[2]);
         if (!op) throw ScriptArgumentError(a[1] + " has no operation " + quoted_excerpt(a[2]));
         // Four words mean an argument was given, and that has to agree with the operation: with
         // three words, an operation that takes an argument is refused here and never called with
         // an empty one.
         if (op->takes_argument != (a.size() == 4))
           throw ScriptArgumentError(
               a[1] + "." + a[2] +
               (op->takes_argument ? " takes an argument" : " takes no argument"));
         world_->run_hook(*target, "script call",
                          [&] { op->call(*target, a.size() == 4 ? a[3] : std::string()); });
       }});
  script_.add("set", {4, 4, "set NAME COMPONENT FIELD VALUE", [this](const ScriptRunner::Args& a) {
                        Component& target = first_component(unique_object(a[0]), a[1]);
                        const FieldInfo* field = target.type().find_field(a[2]);
                        if (!field)
                          throw ScriptArgumentError(a[1] + " has no field " + quoted_excerpt(a[2]));
                        // The text is converted according to the field's description. A refusal
                        // comes back as a message, with empty meaning success, and is raised below
                        // as a script error.
                        const std::string error = set_live_field(
                            *world_, target, *field, field_value_from_text(*field, a[3]));
                        if (!error.empty()) throw ScriptArgumentError(error);
                      }});
  script_.add("dump", {0, 0, "dump", [this](const ScriptRunner::Args&) {
                         // Ending with endl flushes the line, so a program reading stdout gets
                         // each dump as the command runs.
                         std::cout << dump_line(dump()) << std::endl;
                       }});
}

// Returns 0 when the script ran through or was cut short by a quit, and 2 on a ScriptError,
// including one raised while the file is read. Other exceptions go on to the caller.
int Game::run_script(const std::filesystem::path& file) {
  try {
    script_.run(read_script(file), file.string(), [this] { return quit_requested(); });
    return 0;
  } catch (const ScriptError& error) {
    // Flushed first so that output from the commands that succeeded appears before the error.
    std::cout.flush();
    std::cerr << error.what() << std::endl;
    return 2;
  }
}

}  // namespace velmaro
