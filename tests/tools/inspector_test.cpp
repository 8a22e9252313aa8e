// The inspector and the script's `set` change a live component's field through the same
// reflection table as scene loading, and refuse what a scene file could not set.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include <SDL.h>

#include "app/window_game.h"
#include "platform/backends/sdl/profiler.h"
#include "platform/engine/world.h"
#include "platform/render/image.h"
#include "tests/game/game_fixture.h"
#include "tests/window/pushed_events.h"

namespace velmaro::testing {
namespace {

using nlohmann::json;

// The game in the offscreen window, in the home with its wallet.
struct InTheHome {
  WindowGame game;
  // The comma expression sets both SDL variables before WindowGame is constructed, so the test
  // needs no display or sound device. The script then waits three seconds, presses Play and closes
  // the ad, which leads into the home. A failed start throws, since no test could go on from
  // there.
  InTheHome(const std::string& name)
      : game((::setenv("SDL_VIDEODRIVER", "offscreen", 1), ::setenv("SDL_AUDIODRIVER", "dummy", 1),
              project_options("tools-" + name)),
             {{1280, 720, false}, false}) {
    if (!game.start()) throw std::runtime_error("the game does not start");
    run("seconds 3\npress PlayButton\nframes 2\nad close\nframes 2");
  }
  // The script prints its dump to std::cout, so the stream's buffer is swapped during the run and
  // the text returned. Each call works on the same live game, so what one script changes is there
  // for the next.
  std::string run(const std::string& lines, int expected_status = 0) {
    std::ostringstream out;
    auto* previous = std::cout.rdbuf(out.rdbuf());
    const int status = game.run_script(write_script(game.options().data_dir, lines));
    std::cout.rdbuf(previous);
    EXPECT_EQ(status, expected_status) << lines;
    return out.str();
  }
  json dump() { return json::parse(run("dump")); }
  // Takes the object's last component; the first test asserts that this is the MoneySave.
  Component& wallet() { return *game.world().find_object("Wallet")->components().back(); }
  const FieldInfo& field(Component& component, const char* name) {
    return *component.type().find_field(name);
  }
};

TEST(Inspector, AnEditedBalanceShowsInTheDumpAndTheHud) {
  InTheHome home("inspector-edit");
  Inspector& inspector = home.game.window().tools().inspector();
  Component& wallet = home.wallet();
  ASSERT_EQ(wallet.type_name(), "MoneySave");
  EXPECT_EQ(inspector.edit_field(wallet, home.field(wallet, "pox"), "123456"), "");
  home.run("frames 2");
  const json dump = home.dump();
  EXPECT_EQ(dump["wallet"]["balance"], 123456);
  EXPECT_EQ(object_named(dump, "BalanceText")["text"], "123,456");
}

TEST(Inspector, F1AndF2OpenTheToolsOverTheGameAndTheyTakeTheClicksThatLandOnThem) {
  InTheHome home("tools-shown");
  const auto shot = home.game.options().data_dir / "shot.png";
  home.run("screenshot " + shot.string());
  const render::Image before = render::read_png(shot);

  push_key(SDL_KEYDOWN, SDLK_F1);
  push_key(SDL_KEYDOWN, SDLK_F2);
  home.game.window().tools().inspector().select(home.game.world().find_object("Wallet"));
  home.run("frames 3\nscreenshot " + shot.string());
  const render::Image shown = render::read_png(shot);
  int changed = 0;
  for (int y = 20; y < 600; ++y)
    for (int x = 20; x < 560; ++x) changed += before.pixel(x, y) != shown.pixel(x, y);
  // The area compared is 540 by 580 pixels, 313,200 in all. More than 156,600 must differ, so a
  // little motion in the scene is not enough to pass.
  EXPECT_GT(changed, 540 * 580 / 2);

  // The pause button lies under the profiler's window: the press is the profiler's.
  const json pause = object_named(home.dump(), "PauseButton")["rect"];
  const int x = static_cast<int>(pause[0].get<float>() + 10);
  const int y = static_cast<int>(pause[1].get<float>() + 10);
  // These bounds check that the button still lies where the profiler's window is expected. If the
  // layout moved it, the click below would prove nothing about the tools.
  ASSERT_GT(x, 660);
  ASSERT_LT(x, 1200);
  ASSERT_LT(y, 240);
  push_click(x, y);
  home.run("frames 2");
  EXPECT_EQ(object_named(home.dump(), "PauseCanvas")["active"], false);

  push_key(SDL_KEYDOWN, SDLK_F1);
  push_key(SDL_KEYDOWN, SDLK_F2);
  home.run("frames 2");
  // The same point is clicked with the tools hidden again. Without this half, the check above
  // would also pass if the click had simply missed the button.
  push_click(x, y);
  home.run("frames 2");
  EXPECT_EQ(object_named(home.dump(), "PauseCanvas")["active"], true);
}

TEST(Inspector, AValueOfTheWrongKindIsRefusedWithAMessageAndChangesNothing) {
  InTheHome home("inspector-refused");
  Inspector& inspector = home.game.window().tools().inspector();
  Component& wallet = home.wallet();
  const struct {
    const char* field;
    const char* text;
    const char* message;
  } cases[] = {
      {"pox", "lots", "MoneySave.pox: expected an integer"},
      {"pox", "12.5", "MoneySave.pox: expected an integer"},
      {"pox", "99999999999", "MoneySave.pox: integer out of 32-bit range"},
      {"Text", "NoSuchText", "MoneySave.Text: no object is named \"NoSuchText\""},
      {"Text", "Wallet", "MoneySave.Text: refers to \"Wallet\", which has no component"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string message = inspector.edit_field(wallet, home.field(wallet, c.field), c.text);
    // rfind from position 0 can match only at the start, so the message may go on after the
    // expected text.
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
    EXPECT_EQ(inspector.refusal(), message);
  }
  // Lets the HUD catch up, so a refused value that had slipped through would show in the dump.
  home.run("frames 2");
  const json dump = home.dump();
  EXPECT_EQ(dump["wallet"]["balance"], 0);
  EXPECT_EQ(object_named(dump, "BalanceText")["text"], "0");
}

TEST(Inspector, TheScriptsSetGoesThroughTheSameCheck) {
  InTheHome home("script-set");
  home.run("set Wallet MoneySave pox 5000\nframes 2");
  EXPECT_EQ(home.dump()["wallet"]["balance"], 5000);
  // A refused line makes the script return 2, for a bad value and for an unknown field alike.
  home.run("set Wallet MoneySave pox lots", 2);
  home.run("set Wallet MoneySave nosuch 1", 2);
  EXPECT_EQ(home.dump()["wallet"]["balance"], 5000);
}

TEST(Profiler, MeasuresEachFrameWhileShownAndGivesThePhysicsBack) {
  InTheHome home("profiler");
  World& world = home.game.world();
  // Kept from before the profiler is shown, so the end of the test can tell whether the very same
  // simulation is in the world again.
  Simulation* physics = world.simulation();
  DevTools& tools = home.game.window().tools();
  tools.show_profiler(true);
  home.run("frames 30");
  const auto& frames = tools.profiler().frames();
  ASSERT_GE(frames.size(), 29u);
  const FrameCost& last = frames.back();
  EXPECT_GT(last.draw_calls, 0);
  EXPECT_EQ(last.objects, static_cast<int>(world.objects().size()));
  EXPECT_GT(last.components, last.objects / 2);
  EXPECT_GE(last.total_ms, last.logic_ms + last.physics_ms);
  EXPECT_GT(last.render_ms, 0);
  const int worst = tools.profiler().worst_of_last_second();
  // The result is used as an index below, where a negative one would turn into a huge unsigned
  // number.
  ASSERT_GE(worst, 0);
  // Covers the last 29 frames. With exactly 29 recorded, 29 - 30 + 1 wraps around in unsigned
  // arithmetic and comes back to 0, the first frame.
  for (std::size_t i = frames.size() - 30 + 1; i < frames.size(); ++i)
    EXPECT_LE(frames[i].total_ms, frames[worst].total_ms);
  tools.show_profiler(false);
  EXPECT_EQ(world.simulation(), physics);
  EXPECT_EQ(world.hook_timer(), nullptr);
}

}  // namespace
}  // namespace velmaro::testing
