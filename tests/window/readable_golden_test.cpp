// Golden images of what tells a new player where to go and how: a shop's sign, the compass
// strip with its markers, the first game's hint, the touch controls while driving, and the
// menu on the narrowest and the widest screens. Small windows, offscreen, with the render
// tests' tolerance (scripts/refresh-golden writes them anew).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <iostream>
#include <sstream>

#include "app/window_game.h"
#include "platform/engine/ui_layout.h"
#include "platform/render/image.h"
#include "tests/game/game_fixture.h"
#include "tests/render/render_fixture.h"

namespace velmaro::testing {
namespace {

constexpr float kFoot = 20.15875f;

struct SmallWindow {
  WindowGame game;

  SmallWindow(const std::string& name, int width, int height)
      : game((setup_environment(), options(name)), {{width, height, false}, false}) {
    if (!game.start()) throw std::runtime_error("the game does not start");
  }
  static void setup_environment() {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  static GameOptions options(const std::string& name) {
    GameOptions made = project_options("golden-" + name);
    made.memory_mb = 4096;
    made.processors = 8;
    return made;
  }
  void run(const std::string& lines) {
    std::ostringstream out;
    auto* previous = std::cout.rdbuf(out.rdbuf());
    const int status = game.run_script(write_script(game.options().data_dir, lines));
    std::cout.rdbuf(previous);
    ASSERT_EQ(status, 0) << lines;
  }
  render::Image screenshot() {
    const auto file = game.options().data_dir / "shot.png";
    run("screenshot " + file.string());
    return render::read_png(file);
  }
  // From the menu into the city through the home, the first ads and the hint closed.
  void into_the_city() {
    run("frames 30\npress PlayButton\nframes 2\nad close\nseconds 1\npress HintCloseButton\n"
        "move Player 0 0.2616 -1\nseconds 1\nad close\nseconds 1\n");
  }
  void stand(vec3 at, float yaw) {
    Object* player = game.world().find_object("Player");
    ASSERT_NE(player, nullptr);
    player->set_pose(at, rotation_from_euler({0.0f, yaw, 0.0f}));
    run("seconds 2");
  }
};

render::Image crop(const render::Image& image, const GuiRect& rect) {
  render::Image part;
  part.width = int(rect.width);
  part.height = int(rect.height);
  for (int y = 0; y < part.height; ++y)
    for (int x = 0; x < part.width; ++x) {
      const auto p = image.pixel(int(rect.left) + x, int(rect.top) + y);
      part.rgba.insert(part.rgba.end(), p.begin(), p.end());
    }
  return part;
}

TEST(ReadableGolden, AShopsSignAndTheCompassWithItsMarkers) {
  SmallWindow window("shop", 480, 270);
  window.into_the_city();
  // South of the motorbike's shop, facing it.
  window.stand({1000.0f, kFoot, 988.0f}, 0.0f);
  const render::Image shot = window.screenshot();
  expect_golden(shot, "window_shop_sign");
  const Object* compass = window.game.world().find_object("CompassStrip");
  ASSERT_NE(compass, nullptr);
  GuiRect strip = *ui_rect(*compass, {480, 270});
  strip.height *= 1.8f;  // with the nearest marker's name under it
  expect_golden(crop(shot, strip), "window_compass");
}

TEST(ReadableGolden, TheFirstGamesHint) {
  SmallWindow window("hint", 480, 270);
  window.run("frames 30\npress PlayButton\nframes 2\nad close\nseconds 1\n");
  expect_golden(window.screenshot(), "window_hint");
}

TEST(ReadableGolden, TheTouchControlsWhileDriving) {
  SmallWindow window("touch", 480, 270);
  window.into_the_city();
  window.run(
      "input touch\nmove Player 972.5 20.15875 930\nseconds 0.5\npress DriveSedanButton\n"
      "seconds 2\n");
  expect_golden(window.screenshot(), "window_touch_driving");
}

TEST(ReadableGolden, TheMenuAt4By3And21By9) {
  for (const auto& [width, name] :
       {std::pair(360, "window_menu_4_3"), std::pair(630, "window_menu_21_9")}) {
    SmallWindow window(name, width, 270);
    window.run("frames 30");
    expect_golden(window.screenshot(), name);
  }
}

}  // namespace
}  // namespace velmaro::testing
