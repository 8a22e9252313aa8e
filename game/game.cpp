#include "game/game.h"

#include <cstdlib>
#include <iostream>

#include "game/ad_commands.h"
#include "game/culture_number_format.h"
#include "game/game_types.h"
#include "platform/backends/headless/world_dump.h"
#include "platform/engine/log.h"
#include "platform/engine/scenes.h"
#include "platform/engine/ui.h"
#include "platform/physics/physics_system.h"
#include "platform/store/store.h"
#include "platform/text/culture.h"
#include "save_travel/save_system.h"

namespace velmaro {

std::filesystem::path default_data_dir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "velmaro";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local/share/velmaro";
  return std::filesystem::current_path() / "velmaro-data";
}

Game::Game(GameOptions options)
    : options_(std::move(options)),
      config_(read_game_config(options_.root)),
      settings_(options_.root) {
  register_game_types(types_);
  os_.set_data_directory(options_.data_dir);
  preferences_ = SqlitePreferences::open(options_.data_dir);
  number_format_ = std::make_unique<CultureNumberFormat>(choose_culture(options_.culture));
  device_ = std::make_unique<HeadlessDevice>(config_.quality_levels, config_.quality_level);
  try {
    ads_ = std::make_unique<headless::HeadlessAds>(
        headless::load_ads_config(options_.root / "config/ads.json"));
  } catch (const std::exception& error) {
    throw ConfigError(error.what());
  }
  device_->set_profile(options_.memory_mb.value_or(config_.memory_mb),
                       options_.processors.value_or(config_.processors));

  services_.preferences_service = preferences_.get();
  services_.input_service = &input_;
  services_.audio_service = &audio_;
  services_.screen_service = &screen_;
  services_.gui_service = &gui_;
  services_.device_service = device_.get();
  services_.os_service = &os_;
  services_.number_format_service = number_format_.get();
  services_.settings_service = &settings_;
  services_.display_ads_service = &ads_->display();
  services_.video_ads_service = &ads_->video();

  world_ = std::make_unique<World>(types_, services_);
  world_->scenes().set_root(options_.scene_dir.value_or(options_.root / "scenes"));
  world_->random().seed(config_.random_seed);
  try {
    physics_ = std::make_unique<physics::PhysicsSystem>(
        *world_, physics::load_physics_config(options_.root / "config/physics.json"));
  } catch (const physics::PhysicsError& error) {
    throw ConfigError(error.what());
  }
  world_->on_frame_start([this] {
    input_.begin_frame();
    ads_->begin_frame(world_->time().unscaled_now());
  });

  add_dump_section("prefs", [this] {
    return nlohmann::json{{"ints", preferences_->all_ints()},
                          {"strings", preferences_->all_strings()}};
  });
  add_dump_section("audio", [this] { return audio_.to_json(); });
  add_dump_section("gui", [this] { return gui_.to_json(); });
  add_dump_section("device", [this] { return device_->to_json(); });
  add_dump_section("os", [this] { return os_.calls(); });
  add_dump_section("ads", [this] { return ads_->snapshot(); });
  add_dump_section("slot", [] {
    const SaveSystem* slot = SaveSystem::instance.get_or_null();
    return slot ? slot->slot_state() : nlohmann::json(nullptr);
  });
  add_core_commands();
  add_ad_commands(*this);
}

Game::~Game() = default;

bool Game::start() {
  return world_->scenes().load_now(options_.first_scene.value_or(config_.first_scene));
}

void Game::run_frame() {
  world_->run_frame(frame_seconds());
}

void Game::run_frames(int count) {
  for (int i = 0; i < count && !quit_requested(); ++i) run_frame();
}

void Game::add_dump_section(std::string name, std::function<nlohmann::json()> fill) {
  dump_sections_.emplace_back(std::move(name), std::move(fill));
}

nlohmann::json Game::dump() {
  nlohmann::json out = dump_world(*world_);
  for (const auto& [name, fill] : dump_sections_) out[name] = fill();
  shorten_floats(out);
  return out;
}

Object& Game::unique_object(const std::string& name) {
  Object* found = nullptr;
  for (Object* object : world_->objects()) {
    if (object->name() != name) continue;
    if (found) throw ScriptArgumentError("more than one object is named \"" + name + "\"");
    found = object;
  }
  if (!found) throw ScriptArgumentError("no object is named \"" + name + "\"");
  return *found;
}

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
                            // Whole frames at the fixed rate, rounded to the nearest frame.
                            run_frames(static_cast<int>(
                                s * static_cast<float>(config_.frames_per_second) + 0.5f));
                          }});
  script_.add("move", {4, 4, "move NAME X Y Z", [this](const ScriptRunner::Args& a) {
                         Object& object = unique_object(a[0]);
                         object.set_position({parse_float_argument(a[1], "X"),
                                              parse_float_argument(a[2], "Y"),
                                              parse_float_argument(a[3], "Z")});
                       }});
  script_.add("press", {1, 1, "press NAME", [this](const ScriptRunner::Args& a) {
                          Object& object = unique_object(a[0]);
                          auto buttons = object.find_all<UiButton>();
                          if (buttons.empty())
                            throw ScriptArgumentError("\"" + a[0] + "\" is not a button");
                          for (UiButton* button : buttons) {
                            if (!button->active_and_enabled() || !button->interactable) {
                              std::cerr << "note: button \"" << a[0]
                                        << "\" cannot be pressed now\n";
                              continue;
                            }
                            world_->run_hook(*button, "button", [&] { button->press(); });
                          }
                        }});
  script_.add("call", {3, 4, "call NAME COMPONENT OPERATION [ARGUMENT]",
                       [this](const ScriptRunner::Args& a) {
                         Object& object = unique_object(a[0]);
                         Component* target = nullptr;
                         for (const auto& c : object.components())
                           if (c->alive() && c->type_name() == a[1] && !target) target = c.get();
                         if (!target)
                           throw ScriptArgumentError("\"" + a[0] + "\" has no component " + a[1]);
                         const OperationInfo* op = target->type().find_operation(a[2]);
                         if (!op)
                           throw ScriptArgumentError(a[1] + " has no operation \"" + a[2] + "\"");
                         if (op->takes_argument != (a.size() == 4))
                           throw ScriptArgumentError(
                               a[1] + "." + a[2] +
                               (op->takes_argument ? " takes an argument" : " takes no argument"));
                         world_->run_hook(*target, "script call", [&] {
                           op->call(*target, a.size() == 4 ? a[3] : std::string());
                         });
                       }});
  script_.add("key", {1, 1, "key NAME",
                      [this](const ScriptRunner::Args& a) { input_.press_next_frame(a[0]); }});
  script_.add("gui", {1, 1, "gui LABEL",
                      [this](const ScriptRunner::Args& a) { gui_.press_next_pass(a[0]); }});
  script_.add("screen", {2, 2, "screen WIDTH HEIGHT", [this](const ScriptRunner::Args& a) {
                           const int w = parse_int_argument(a[0], "the width");
                           const int h = parse_int_argument(a[1], "the height");
                           if (w <= 0 || h <= 0)
                             throw ScriptArgumentError("the screen size must be positive");
                           screen_.resize(w, h);
                         }});
  script_.add("device", {1, 2, "device memory=MB cpus=N", [this](const ScriptRunner::Args& a) {
                           int memory = device_->system_memory_mb();
                           int cpus = device_->processor_count();
                           for (const auto& word : a) {
                             if (word.rfind("memory=", 0) == 0)
                               memory = parse_int_argument(word.substr(7), "memory");
                             else if (word.rfind("cpus=", 0) == 0)
                               cpus = parse_int_argument(word.substr(5), "cpus");
                             else
                               throw ScriptArgumentError("expected memory=MB or cpus=N, not \"" +
                                                         word + "\"");
                           }
                           if (memory <= 0 || cpus <= 0)
                             throw ScriptArgumentError("memory and cpus must be positive");
                           device_->set_profile(memory, cpus);
                         }});
  script_.add("dump", {0, 0, "dump", [this](const ScriptRunner::Args&) {
                         std::cout << dump().dump() << std::endl;
                       }});
}

int Game::run_script(const std::filesystem::path& file) {
  try {
    script_.run(read_script(file), file.string(), [this] { return quit_requested(); });
    return 0;
  } catch (const ScriptError& error) {
    std::cout.flush();
    std::cerr << error.what() << std::endl;
    return 2;
  }
}

}  // namespace velmaro
