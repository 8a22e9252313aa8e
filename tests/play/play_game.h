// The game on the headless backend for the controls' tests: the small yard of this folder's
// scenes (ground, a block, a kerb, the player, a horse, a sedan, the world's edge, which is the
// ground's edge), or the project's own
// scenes from the menu on. Keys are held as a player would; frames run at the game's rate.
#pragma once

#include <string>

#include "app/headless_game.h"
#include "platform/engine/character_body.h"
#include "platform/engine/object.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"
#include "platform/packages/play_tuning.h"
#include "tests/game/game_fixture.h"

namespace velmaro::testing {

struct PlayGame {
  HeadlessGame game;

  // `scene` of tests/play/scenes, or with `project` the game's scenes from the menu to it.
  explicit PlayGame(const std::string& name, const std::string& scene = "Yard",
                    bool project = false)
      : game([&] {
          GameOptions options = test_options(name, project ? "ToMenu" : scene);
          options.scene_dir = std::filesystem::path(VELMARO_SOURCE_DIR) /
                              (project ? "scenes" : "tests/play/scenes");
          return options;
        }()) {
    game.start();
    if (project) {
      game.world().scenes().load(scene);
      game.run_frames(60);
    }
    seconds(0.5f);  // the player comes to stand
  }

  Object& object(const std::string& name) {
    Object* found = game.world().find_object(name);
    if (!found) throw std::runtime_error("no object named " + name);
    return *found;
  }
  void seconds(float s) { game.run_frames(static_cast<int>(s * 60.0f + 0.5f)); }
  void hold(std::initializer_list<const char*> keys) {
    for (const char* key : keys) game.input().hold(key);
  }
  void release(std::initializer_list<const char*> keys) {
    for (const char* key : keys) game.input().release(key);
  }
  // Stands the object at a point facing `yaw` degrees, still.
  void place(const std::string& name, vec3 at, float yaw) {
    Object& o = object(name);
    o.set_pose(at, rotation_from_euler({0.0f, yaw, 0.0f}));
    seconds(0.5f);
  }
  OnFootTuning on_foot() { return read_on_foot_tuning(*game.services().settings_service); }
  HorseTuning horse() { return read_horse_tuning(*game.services().settings_service); }
  CameraTuning camera() { return read_camera_tuning(*game.services().settings_service); }
};

inline float planar_distance(vec3 a, vec3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace velmaro::testing
