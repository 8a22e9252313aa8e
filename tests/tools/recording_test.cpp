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
#include "tests/window/pushed_events.h"

namespace velmaro::testing {
namespace {

using nlohmann::json;

// A drag with the left button held: the pointer moves by (dx, dy) window pixels.
void push_drag(int x, int y, int dx, int dy) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.state = SDL_BUTTON_LMASK;
  event.motion.x = x + dx;
  event.motion.y = y + dy;
  event.motion.xrel = dx;
  event.motion.yrel = dy;
  SDL_PushEvent(&event);
}

void push_right_stick(SDL_GameControllerAxis axis, Sint16 value) {
  SDL_Event event{};
  event.type = SDL_CONTROLLERAXISMOTION;
  event.caxis.axis = axis;
  event.caxis.value = value;
  SDL_PushEvent(&event);
}

std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), {}};
}

WindowBackendOptions recording_window(const std::filesystem::path& recording) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  return {{1280, 720, false}, false, {recording}};
}

// From the menu through Play and its interstitial, into the home.
void play_into_the_home(WindowGame& game) {
  game.run_frames(180);
  const json play = object_named(game.dump(), "PlayButton")["rect"];
  push_click(play[0].get<int>() + play[2].get<int>() / 2,
             play[1].get<int>() + play[3].get<int>() / 2);
  game.run_frames(2);
  ASSERT_FALSE(game.dump()["ads"]["on_screen"].is_null());
  game.run_frames(130);
  push_click(1180, 60);  // the interstitial's Close, once its countdown is over
  game.run_frames(60);
}

// The recording run headless on a fresh data directory, as the session started on one; the
// dump it prints.
json replay(const std::filesystem::path& recording, const std::string& name) {
  HeadlessGame headless(project_options(name));
  EXPECT_TRUE(headless.start());
  std::ostringstream out;
  auto* previous = std::cout.rdbuf(out.rdbuf());
  const int status = headless.run_script(recording);
  std::cout.rdbuf(previous);
  EXPECT_EQ(status, 0);
  return json::parse(out.str());
}

void expect_same_but_backend(json played, json replayed, const std::string& script) {
  played.erase("backend");
  replayed.erase("backend");
  // The window's pointer sounds the buttons it passes over, a motion no script records; what
  // the recorded input does shows in the rest of the dump.
  played.erase("sound");
  replayed.erase("sound");
  EXPECT_EQ(json::diff(played, replayed), json::array()) << script;
}

json follow_camera(const json& dump) {
  for (const auto& object : dump["objects"]) {
    const json components = object.value("components", json::object());
    if (components.contains("FollowCamera")) return components["FollowCamera"];
  }
  throw std::runtime_error("no follow camera in the dump");
}

TEST(Recording, AWindowSessionReplaysHeadlessToTheSameDump) {
  const auto recording = fresh_data_dir("tools-recording") / "session.script";
  std::filesystem::create_directories(recording.parent_path());
  json played;
  {
    WindowGame game(project_options("tools-recorded"), recording_window(recording));
    ASSERT_TRUE(game.start());
    play_into_the_home(game);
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

  expect_same_but_backend(played, replay(recording, "tools-replayed"), script);
}

// Walking while the view turns makes the path depend on every degree of the turn.
TEST(Recording, TurningTheViewAndGoingToTheBackgroundAndBackReplayToTheSameDump) {
  const auto recording = fresh_data_dir("tools-recording-look") / "session.script";
  std::filesystem::create_directories(recording.parent_path());
  json played;
  json before_turning;
  {
    WindowGame game(project_options("tools-recorded-look"), recording_window(recording));
    ASSERT_TRUE(game.start());
    play_into_the_home(game);
    before_turning = follow_camera(game.dump());
    push_key(SDL_KEYDOWN, SDLK_w);
    // A mouse drag over a few frames, then the pointer moving with no button held.
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 640;
    press.button.y = 500;
    SDL_PushEvent(&press);
    for (const int dx : {7, -3, 12, 5}) {
      push_drag(640, 500, dx, dx / 2);
      game.run_frames(2);
    }
    press.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&press);
    push_drag(640, 500, 30, 0);
    game.run_frames(10);
    // The right stick held over, then back in its dead zone.
    push_right_stick(SDL_CONTROLLER_AXIS_RIGHTX, 23000);
    push_right_stick(SDL_CONTROLLER_AXIS_RIGHTY, -14000);
    game.run_frames(30);
    push_right_stick(SDL_CONTROLLER_AXIS_RIGHTX, 900);
    push_right_stick(SDL_CONTROLLER_AXIS_RIGHTY, 0);
    game.run_frames(10);
    push_key(SDL_KEYUP, SDLK_w);
    game.run_frames(5);
    push_event(SDL_APP_WILLENTERBACKGROUND);
    game.run_frames(20);
    push_event(SDL_APP_DIDENTERFOREGROUND);
    game.run_frames(20);
    // Away and back between two frames; the stick turns meanwhile.
    push_right_stick(SDL_CONTROLLER_AXIS_RIGHTX, -30000);
    push_event(SDL_APP_WILLENTERBACKGROUND);
    push_event(SDL_APP_DIDENTERFOREGROUND);
    game.run_frames(15);
    game.window().tools().finish_recording();
    played = game.dump();
  }
  const std::string script = read_file(recording);
  for (const char* line : {"\nlook ", "\nlook 0 0\n", "\nbackground\n", "\nforeground\n",
                           "\nbackground\nforeground\n"})
    EXPECT_NE(script.find(line), std::string::npos) << line << " in\n" << script;
  EXPECT_NE(follow_camera(played)["orbit_yaw"], before_turning["orbit_yaw"]);
  EXPECT_NE(follow_camera(played)["orbit_pitch"], before_turning["orbit_pitch"]);
  EXPECT_EQ(played["time_scale"], 1.0) << script;

  expect_same_but_backend(played, replay(recording, "tools-replayed-look"), script);
}

}  // namespace
}  // namespace velmaro::testing
