// The whole game, started in one of the menu tests' own scenes.
#pragma once

#include <string>

#include "platform/engine/log.h"
#include "platform/engine/scenes.h"
#include "tests/game/game_fixture.h"

namespace velmaro::testing {

struct MenusGame {
  HeadlessGame game;

  MenusGame(const std::string& name, const std::string& scene) : game(options(name, scene)) {
    if (!game.start()) throw std::runtime_error("cannot start in scene " + scene);
  }

  static GameOptions options(const std::string& name, const std::string& scene) {
    GameOptions options = test_options("menus-" + name, scene);
    options.scene_dir = std::filesystem::path(VELMARO_SOURCE_DIR) / "tests/menus/scenes";
    return options;
  }

  World& world() { return game.world(); }
  void frames(int n = 1) { game.run_frames(n); }
  // Enough frames for the broker's interstitial to fill.
  void until_ads_are_ready() { frames(90); }
  std::string active_scene() { return world().scenes().active_name(); }

  Object& object(const std::string& name) {
    if (Object* found = world().find_object(name)) return *found;
    throw std::runtime_error("no object " + name);
  }
  template <class T>
  T& component(const std::string& name) {
    return object(name).get<T>();
  }
  // Calls the operation as a bound button does: inside a hook, so that a missing reference
  // ends it with a logged error.
  void press(Component& target, const std::string& operation) {
    world().run_hook(target, "button", [&] { world().call_operation(target, operation); });
  }

  int interstitials_shown() {
    int shown = 0;
    const nlohmann::json ads = game.ads().snapshot();
    for (const auto& show : ads["shows"]) shown += show["kind"] == "interstitial";
    return shown;
  }
};

}  // namespace velmaro::testing
