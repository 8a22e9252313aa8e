// A session played in the offscreen window, with input pushed through the window's own event
// queue, is recorded as a script that replays headless to the same dump.
#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <iostream>
#include <sstream>

#include "app/headless_game.h"
#include "app/window_game.h"
#include "platform/engine/world.h"
#include "tests/game/game_fixture.h"

namespace velmaro::testing {
namespace {

using nlohmann::json;

void push_key(SDL_EventType type, SDL_Keycode key) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.sym = key;
  SDL_PushEvent(&event);
}

void push_click(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.x = x;
  event.button.y = y;
  SDL_PushEvent(&event);
  event.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&event);
}

std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Recording, AWindowSessionReplaysHeadlessToTheSameDump) {
  const auto recording = fresh_data_dir("tools-recording") / "session.script";
  std::filesystem::create_directories(recording.parent_path());
  json played;
  {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    WindowBackendOptions window{{1280, 720, false}, false, {recording}};
    WindowGame game(project_options("tools-recorded"), window);
    ASSERT_TRUE(game.start());
    game.run_frames(180);
    const json play = object_named(game.dump(), "PlayButton")["rect"];
    push_click(play[0].get<int>() + play[2].get<int>() / 2,
               play[1].get<int>() + play[3].get<int>() / 2);
    game.run_frames(2);
    ASSERT_FALSE(game.dump()["ads"]["on_screen"].is_null());
    game.run_frames(130);
    push_click(1180, 60);  // the interstitial's Close, once its countdown is over
    game.run_frames(60);
    Component& wallet = *game.world().find_object("Wallet")->components().back();
    ASSERT_EQ(game.window().tools().inspector().edit_field(wallet, *wallet.type().find_field("pox"),
                                                           "4321"),
              "");
    game.run_frames(1);
    push_key(SDL_KEYDOWN, SDLK_w);
    game.run_frames(40);
    push_key(SDL_KEYUP, SDLK_w);
    game.run_frames(5);
    // Down and up between two frames: still seen, as a tap.
    push_key(SDL_KEYDOWN, SDLK_ESCAPE);
    push_key(SDL_KEYUP, SDLK_ESCAPE);
    game.run_frames(3);
    game.window().tools().finish_recording();
    played = game.dump();
  }
  const std::string script = read_file(recording);
  for (const char* line : {"screen 1280 720\n", "device memory=", "\nclick ", "\nad close\n",
                           "\nset Wallet MoneySave pox 4321\n", "\nhold w\n", "\nrelease w\n",
                           "\nkey escape\n", "\ndump\n"})
    EXPECT_NE(script.find(line), std::string::npos) << line << " in\n" << script;
  ASSERT_EQ(played["ads"]["shows"][0]["outcome"], "closed");
  ASSERT_EQ(played["wallet"]["balance"], 4321);
  ASSERT_EQ(object_named(played, "PauseCanvas")["active"], true) << script;

  HeadlessGame headless(project_options("tools-replayed"));
  ASSERT_TRUE(headless.start());
  std::ostringstream out;
  auto* previous = std::cout.rdbuf(out.rdbuf());
  const int status = headless.run_script(recording);
  std::cout.rdbuf(previous);
  ASSERT_EQ(status, 0) << script;
  json replayed = json::parse(out.str());
  played.erase("backend");
  replayed.erase("backend");
  EXPECT_EQ(json::diff(played, replayed), json::array()) << script;
}

}  // namespace
}  // namespace velmaro::testing
