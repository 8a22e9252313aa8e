// The game in a window, offscreen: what is drawn where the dump says, clicks through the same
// path as presses, ads over the game, sound, and the same state as a headless run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>
#include <imgui.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include <cmath>
#include <cstring>

#include "platform/packages/vehicle.h"

#include "app/window_game.h"
#include "platform/render/image.h"
#include "platform/store/store.h"
#include "tests/game/game_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/sound_analysis.h"
#include "tests/support/stored_value.h"
#include "tests/window/pushed_events.h"

namespace velmaro::testing {
namespace {

using nlohmann::json;

// The device profile is fixed, so the window's dump matches a headless one on any machine.
GameOptions window_options(const std::string& name) {
  GameOptions options = project_options("window-" + name);
  options.memory_mb = 4096;
  options.processors = 8;
  return options;
}

struct Window {
  WindowGame game;

  explicit Window(const std::string& name, const char* audio = "dummy")
      : game((setup_environment(audio), window_options(name)), {{1280, 720, false}, false}) {
    if (!game.start()) throw std::runtime_error("the game does not start");
  }
  static void setup_environment(const char* audio) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", audio, 1);
  }

  // Runs script lines; what `dump` prints is returned.
  std::string run(const std::string& lines) {
    std::ostringstream out;
    auto* previous = std::cout.rdbuf(out.rdbuf());
    const int status = game.run_script(write_script(game.options().data_dir, lines));
    std::cout.rdbuf(previous);
    EXPECT_EQ(status, 0) << lines;
    return out.str();
  }
  json dump() { return json::parse(run("dump")); }
  render::Image screenshot() {
    const auto file = game.options().data_dir / "shot.png";
    run("screenshot " + file.string());
    return render::read_png(file);
  }
};

std::string centre_of(const json& object) {
  const auto& r = object["rect"];
  return std::to_string(r[0].get<float>() + r[2].get<float>() / 2) + " " +
         std::to_string(r[1].get<float>() + r[3].get<float>() / 2);
}

// How many pixels inside the rectangle differ from the colour at the screen's centre bottom
// edge, which the menu leaves as background.
int pixels_unlike_background(const render::Image& image, const json& rect) {
  const auto background = image.pixel(image.width / 2, image.height - 2);
  int differing = 0;
  for (int y = rect[1].get<int>(); y < rect[1].get<int>() + rect[3].get<int>(); ++y)
    for (int x = rect[0].get<int>(); x < rect[0].get<int>() + rect[2].get<int>(); ++x)
      if (image.pixel(x, y) != background) ++differing;
  return differing;
}

TEST(Window, TheMenuDrawsItsTitleAndButtonsInsideTheirRectangles) {
  Window window("menu-shot");
  window.run("frames 2");
  const json dump = window.dump();
  EXPECT_EQ(dump["backend"], "window");
  const render::Image image = window.screenshot();
  ASSERT_EQ(image.width, 1280);
  for (const char* name : {"Title", "PlayButton", "QuitButton", "SiblingGame4Button"}) {
    SCOPED_TRACE(name);
    const json rect = object_named(dump, name)["rect"];
    const int area = rect[2].get<int>() * rect[3].get<int>();
    EXPECT_GT(pixels_unlike_background(image, rect), area / 20);
  }
}

TEST(Window, AClickInsidePlayStartsTheGameAndOneOutsideDoesNothing) {
  Window window("menu-click");
  window.run("frames 2");
  const json play = object_named(window.dump(), "PlayButton");
  const auto& r = play["rect"];
  window.run("click " + std::to_string(r[0].get<float>() - 5) + " " +
             std::to_string(r[1].get<float>() - 5) + "\nframes 2");
  EXPECT_EQ(window.dump()["active_scene"], "ToMenu");
  window.run("click " + centre_of(play) + "\nframes 2");
  EXPECT_EQ(window.dump()["active_scene"], "ToHome1");
}

TEST(Window, AFullScreenAdCoversTheGameBlocksClicksAndClosesOnItsButton) {
  Window window("ad-on-screen");
  window.run("seconds 3\npress PlayButton\nframes 2");
  json dump = window.dump();
  ASSERT_EQ(dump["ads"]["on_screen"]["kind"], "interstitial");
  const std::string pause_at = centre_of(object_named(dump, "PauseButton"));

  // The ad covers the whole screen in its own dark colour.
  const render::Image covered = window.screenshot();
  EXPECT_EQ(covered.pixel(20, 700), covered.pixel(1260, 400));

  window.run("click " + pause_at + "\nframes 2");
  EXPECT_EQ(object_named(window.dump(), "PauseCanvas")["active"], false);

  // After its countdown the close button in the top right corner ends it.
  window.run("seconds 2\nclick 1180 60\nframes 2");
  dump = window.dump();
  EXPECT_TRUE(dump["ads"]["on_screen"].is_null());
  EXPECT_EQ(dump["ads"]["shows"][0]["outcome"], "closed");
  window.run("click " + pause_at + "\nframes 2");
  EXPECT_EQ(object_named(window.dump(), "PauseCanvas")["active"], true);
}

// The player taps twice on the ad's Close, or taps the HUD just after closing: the tap that
// follows the closing one within half a second reaches nothing of the game.
TEST(Window, ATapJustAfterTheOneThatClosesAnAdNeverFallsThroughToTheHud) {
  for (const bool finger : {false, true}) {
    SCOPED_TRACE(finger ? "a finger" : "the mouse");
    Window window(finger ? "after-ad-finger" : "after-ad-mouse");
    window.run("seconds 3\npress PlayButton\nframes 2\nseconds 2");
    json dump = window.dump();
    ASSERT_EQ(dump["ads"]["on_screen"]["kind"], "interstitial");
    const json pause = object_named(dump, "PauseButton")["rect"];
    const float pause_x = pause[0].get<float>() + pause[2].get<float>() / 2;
    const float pause_y = pause[1].get<float>() + pause[3].get<float>() / 2;
    const auto tap = [&](float x, float y) {
      if (finger)
        push_tap(x / 1280.0f, y / 720.0f);
      else
        push_click(int(x), int(y));
    };
    tap(1180, 60);  // the ad's Close
    window.run("frames 2");
    ASSERT_TRUE(window.dump()["ads"]["on_screen"].is_null());
    tap(1180, 60);
    window.run("frames 2");
    tap(pause_x, pause_y);
    window.run("frames 2");
    EXPECT_EQ(object_named(window.dump(), "PauseCanvas")["active"], false);

    window.run("seconds 0.5");
    tap(pause_x, pause_y);
    window.run("frames 2");
    EXPECT_EQ(object_named(window.dump(), "PauseCanvas")["active"], true);
  }
}

TEST(Window, PauseButtonsAndALoadingPagesGuiButtonAreClicked) {
  Window window("pause-and-loading");
  window.run("frames 2\npress GoButton\nframes 3");
  json dump = window.dump();
  ASSERT_EQ(dump["active_scene"], "LoadingBars/scene1");
  const json& buttons = dump["gui"]["buttons"];
  ASSERT_FALSE(buttons.empty());
  const auto& r = buttons[0]["rect"];
  window.run("click " + std::to_string(r[0].get<float>() + r[2].get<float>() / 2) + " " +
             std::to_string(r[1].get<float>() + r[3].get<float>() / 2) + "\nseconds 1");
  EXPECT_NE(window.dump()["active_scene"], "LoadingBars/scene1");
}

// The world is drawn at the quality level's render scale and stretched; the 2D layer over it
// keeps every pixel. The title's glyphs are the same pixels at the lowest level and the top
// one, while the world behind them only softens.
TEST(Window, ALowerRenderScaleSoftensTheWorldAndLeavesTheUiSharp) {
  Window window("render-scale");
  window.run("frames 2");
  const json title = object_named(window.dump(), "Title")["rect"];
  ProfiledDevice& device = window.game.core().device();
  device.set_quality_level(int(device.quality_level_names().size()) - 1);
  const render::Image sharp = window.screenshot();
  device.set_quality_level(0);
  const render::Image soft = window.screenshot();

  // The menu's facades give the world's edges; one pixel in a hundred is far above noise.
  EXPECT_GT(render::compare_images(sharp, soft, 12).differing_pixels, 1280 * 720 / 100);
  EXPECT_LE(render::blurred_difference(sharp, soft, 16), 4.0);
  // Where a glyph covers the world it has the text's own colour, at either scale.
  const std::array<std::uint8_t, 4> text{250, 250, 250, 255};
  int glyph_pixels = 0;
  for (int y = title[1].get<int>(); y < title[1].get<int>() + title[3].get<int>(); ++y)
    for (int x = title[0].get<int>(); x < title[0].get<int>() + title[2].get<int>(); ++x) {
      const bool in_sharp = sharp.pixel(x, y) == text;
      glyph_pixels += in_sharp;
      if (in_sharp != (soft.pixel(x, y) == text)) ADD_FAILURE() << "pixel " << x << ", " << y;
    }
  EXPECT_GT(glyph_pixels, 1000);
}

TEST(Window, AResizeMovesTheLaidOutElements) {
  Window window("resize");
  window.run("frames 2");
  const json before = object_named(window.dump(), "QuitButton")["rect"];
  window.run("screen 900 900\nframes 2");
  const json after = object_named(window.dump(), "QuitButton")["rect"];
  EXPECT_NE(before, after);
  EXPECT_LT(after[0].get<float>() + after[2].get<float>(), 900.0f);
}

TEST(Window, APickedUpBundleIsHeard) {
  const auto file = fresh_data_dir("window-sound") / "audio.raw";
  std::filesystem::create_directories(file.parent_path());
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  {
    Window window("sound", "disk");
    window.run(
        "seconds 3\npress PlayButton\nframes 2\nad close\nseconds 1\n"
        "move Player 0 0.2616 -1\nseconds 1\nad close\nseconds 1\n"
        "move Player 956 20.5 830\nseconds 0.5");
    ASSERT_EQ(window.dump()["wallet"]["balance"], 1000);
    SDL_Delay(800);  // the disk device writes at the pace of real time
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  int loud = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    std::int16_t sample = 0;
    std::memcpy(&sample, &bytes[i], 2);
    if (std::abs(sample) > 2000) ++loud;
  }
  EXPECT_GT(loud, 1000);
}

TEST(Window, ThePointerComingOverAButtonSoundsItsHoverOnce) {
  Window window("hover");
  window.run("frames 2");
  const json rect = object_named(window.dump(), "PlayButton")["rect"];
  const auto move_to = [&](float x, float y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = static_cast<int>(x);
    event.motion.y = static_cast<int>(y);
    SDL_PushEvent(&event);
    window.run("frames 1");
  };
  const float x = rect[0].get<float>() + rect[2].get<float>() / 2;
  const float y = rect[1].get<float>() + rect[3].get<float>() / 2;
  move_to(x, y);
  move_to(x + 2, y + 1);  // still over the same button
  EXPECT_EQ(window.dump()["sound"]["counts"]["ui_hover"], 1);
  move_to(2, 2);
  move_to(x, y);
  EXPECT_EQ(window.dump()["sound"]["counts"]["ui_hover"], 2);
}

// 16-bit stereo samples of the disk device's file from byte `from` to byte `to`, as mono.
std::vector<float> recorded(const std::filesystem::path& file, std::uintmax_t from,
                            std::uintmax_t to) {
  std::ifstream in(file, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(from & ~std::uintmax_t{3}));
  std::vector<float> mono;
  std::int16_t frame[2];
  for (std::uintmax_t at = from; at + 4 <= to && in.read(reinterpret_cast<char*>(frame), 4);
       at += 4)
    mono.push_back((frame[0] + frame[1]) / 65536.0f);
  return mono;
}

// The sedan idling, then driven at speed: the disk device records each for a second of real
// time while the game holds still, so each stretch of the file is one of the two.
TEST(Window, DrivingAtSpeedSoundsLouderAndHigherThanIdling) {
  const auto file = fresh_data_dir("window-engine") / "audio.raw";
  std::filesystem::create_directories(file.parent_path());
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  std::uintmax_t idle_from = 0, idle_to = 0, fast_from = 0, fast_to = 0;
  {
    Window window("engine", "disk");
    window.run(
        "seconds 3\npress PlayButton\nframes 2\nad close\nseconds 1\n"
        "move Player 0 0.2616 -1\nseconds 1\nad close\nseconds 1\n"
        "move Player 972.5 20.15875 930\nseconds 0.5\npress DriveSedanButton\nseconds 2");
    // The device writes as fast as real time lets it, slower on a busy machine: the file is
    // watched until it has grown by the seconds asked for.
    const auto after_seconds = [&](double seconds) {
      const std::uintmax_t start = std::filesystem::file_size(file);
      const auto wanted = static_cast<std::uintmax_t>(seconds * 44100) * 4;
      for (int waited = 0; waited < 30000 && std::filesystem::file_size(file) < start + wanted;
           waited += 20)
        SDL_Delay(20);
      return std::filesystem::file_size(file);
    };
    // What the last frames asked for is playing once `settle` seconds have passed: for the
    // idle, the starter's one-shot (0.9 s) has played out, as a fast machine plays the frames
    // after getting in well within it.
    const auto stretch = [&](double settle, std::uintmax_t& from, std::uintmax_t& to) {
      from = after_seconds(settle);
      to = after_seconds(1.0);
    };
    stretch(1.2, idle_from, idle_to);
    window.run("hold w\nseconds 4");
    ASSERT_GT(std::abs(window.game.world().find_object("Sedan")->get<Vehicle>().forward_speed()),
              8.0f);
    stretch(0.3, fast_from, fast_to);
    window.run("release w");
  }
  const auto idle = recorded(file, idle_from, idle_to);
  const auto fast = recorded(file, fast_from, fast_to);
  ASSERT_GT(idle.size(), 20000u);
  ASSERT_GT(fast.size(), 20000u);
  const float idle_rms = rms(idle), fast_rms = rms(fast);
  const float idle_hz = loudest_frequency({idle.begin(), idle.begin() + 22050}, 20, 150);
  const float fast_hz = loudest_frequency({fast.begin(), fast.begin() + 22050}, 20, 150);
  std::cout << "idle: rms " << idle_rms << ", " << idle_hz << " Hz; at speed: rms " << fast_rms
            << ", " << fast_hz << " Hz\n";
  EXPECT_GT(idle_rms, 0.01f);
  EXPECT_GT(fast_rms, idle_rms * 1.2f);
  EXPECT_GT(fast_hz, idle_hz * 1.3f);
}

TEST(Window, GoingToTheBackgroundPausesAndSavesAndComingBackResumes) {
  Window window("background");
  window.run(
      "seconds 3\npress PlayButton\nframes 2\nad close\nseconds 1\n"
      "move Player 0 0.2616 -1\nseconds 1\nad close\nseconds 1\n"
      "move Player 956 20.5 830\nseconds 0.5");
  const auto push = [&](Uint32 type) {
    push_event(type);
    window.run("frames 1");
  };
  push(SDL_APP_WILLENTERBACKGROUND);
  json dump = window.dump();
  EXPECT_EQ(dump["time_scale"], 0.0);
  EXPECT_EQ(object_named(dump, "PauseCanvas")["active"], true);
  EXPECT_EQ(test_support::stored_int(window.game.options().data_dir, "Int"), 1000);

  push(SDL_APP_DIDENTERFOREGROUND);
  dump = window.dump();
  EXPECT_EQ(dump["time_scale"], 1.0);
  EXPECT_EQ(object_named(dump, "PauseCanvas")["active"], false);
}

// Whether the last frame's 2D layer holds `word` as ImGui draws text: a quad for each of its
// glyphs, one after the other, each starting at its glyph's corner of the font texture.
bool drawn_word(std::string_view word) {
  const ImFont& font = *ImGui::GetIO().Fonts->Fonts[0];
  const ImDrawData& frame = *ImGui::GetDrawData();
  for (int l = 0; l < frame.CmdListsCount; ++l) {
    const ImVector<ImDrawVert>& vertices = frame.CmdLists[l]->VtxBuffer;
    for (int first = 0; first + 4 * int(word.size()) <= vertices.Size; ++first) {
      std::size_t matched = 0;
      while (matched < word.size()) {
        const ImFontGlyph* glyph = font.FindGlyph(static_cast<ImWchar>(word[matched]));
        const ImVec2 uv = vertices[first + 4 * int(matched)].uv;
        if (!glyph || uv.x != glyph->U0 || uv.y != glyph->V0) break;
        ++matched;
      }
      if (matched == word.size()) return true;
    }
  }
  return false;
}

// While a change cannot be saved the window says so over the game, and stops once it is saved.
TEST(Window, AFullDiskPutsTheUnsavedNoticeOnScreenUntilTheRetrySaves) {
  Window window("unsaved");
  window.run("seconds 3");
  const std::vector<std::string> words = {"Progress", "saved:", "disk", "full.", "Retrying..."};
  const auto notice_drawn = [&] {
    return std::all_of(words.begin(), words.end(),
                       [](const std::string& w) { return drawn_word(w); });
  };
  ASSERT_FALSE(notice_drawn());
  // Written first: nothing grows on the full disk.
  const auto saved_now = write_script(window.game.options().data_dir / "full",
                                      "background\nframes 1\nforeground\nframes 2");
  {
    // Every file stops growing, as on a full disk; more than the write-ahead log holds is due.
    const test_support::FileSizeLimit full(0);
    window.game.preferences().set_string("Filler", std::string(200'000, 'f'));
    EXPECT_EQ(window.game.run_script(saved_now), 0);
    EXPECT_TRUE(window.game.saving_fails());
    EXPECT_TRUE(notice_drawn());
  }
  window.run("seconds " + std::to_string(SqlitePreferences::kRetrySeconds + 0.5));
  EXPECT_FALSE(window.game.saving_fails());
  EXPECT_FALSE(notice_drawn());
}

TEST(Window, TheTouchStickWalksAndARightHalfDragOrTheRightStickTurnsTheView) {
  Window window("touch");
  window.run("frames 1");
  QueuedInput& input = window.game.core().input();
  push_finger(SDL_FINGERDOWN, 1, 0.12f, 0.78f);
  push_finger(SDL_FINGERMOTION, 1, 0.12f, 0.62f, 0, -0.16f);
  push_finger(SDL_FINGERDOWN, 2, 0.8f, 0.5f);
  push_finger(SDL_FINGERMOTION, 2, 0.85f, 0.5f, 0.05f, 0);
  window.run("frames 1");
  EXPECT_TRUE(input.key_held("w"));
  EXPECT_FALSE(input.key_held("a"));
  EXPECT_GT(input.look_axis().x, 0.0f);

  push_finger(SDL_FINGERUP, 1, 0.12f, 0.62f);
  push_finger(SDL_FINGERUP, 2, 0.85f, 0.5f);
  SDL_Event stick{};
  stick.type = SDL_CONTROLLERAXISMOTION;
  stick.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTX;
  stick.caxis.value = -32000;
  SDL_PushEvent(&stick);
  window.run("frames 1");
  EXPECT_FALSE(input.key_held("w"));
  EXPECT_LT(input.look_axis().x, 0.0f);
}

TEST(Window, AControllersLeftStickHoldsTheWalkingKeys) {
  // The offscreen window never has the keyboard's focus, without which SDL drops a stick's
  // pushes.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  Window window("pad");
  window.run("frames 1");
  const int index = SDL_JoystickAttachVirtual(
      SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  ASSERT_NE(joystick, nullptr);
  window.run("frames 1");
  QueuedInput& input = window.game.core().input();
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32767);
  window.run("frames 1");
  EXPECT_TRUE(input.key_held("w"));
  EXPECT_EQ(input.last_device(), InputDevice::pad);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 0);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  window.run("frames 1");
  EXPECT_FALSE(input.key_held("w"));
  EXPECT_TRUE(input.key_held("d"));
  // Unplugged while pushed: the stick's key is let go.
  SDL_JoystickClose(joystick);
  SDL_JoystickDetachVirtual(index);
  window.run("frames 2");
  EXPECT_FALSE(input.key_held("d"));
}

TEST(Window, AFingerOnTheStickAndAnotherOnThrottleHoldBothKeys) {
  Window window("stick-and-throttle");
  window.run(
      "seconds 3\npress PlayButton\nframes 2\nad close\nseconds 1\n"
      "move Player 0 0.2616 -1\nseconds 1\nad close\nseconds 1\n"
      "move Player 972.5 20.15875 930\nseconds 0.5\npress DriveSedanButton\nframes 2");
  const json throttle = object_named(window.dump(), "ThrottleControl");
  ASSERT_EQ(throttle["active"], true);
  const auto& r = throttle["rect"];
  const float throttle_x = (r[0].get<float>() + r[2].get<float>() / 2) / 1280.0f;
  const float throttle_y = (r[1].get<float>() + r[3].get<float>() / 2) / 720.0f;
  QueuedInput& input = window.game.core().input();
  // The stick pushed right, clear of the Left and Right controls, then Throttle held.
  push_finger(SDL_FINGERDOWN, 1, 0.3f, 0.6f);
  push_finger(SDL_FINGERMOTION, 1, 0.35f, 0.6f);
  push_finger(SDL_FINGERDOWN, 2, throttle_x, throttle_y);
  window.run("frames 1");
  EXPECT_TRUE(input.key_held("d"));
  EXPECT_TRUE(input.key_held("w"));
  // The stick moved on and let go: Throttle still holds its key.
  push_finger(SDL_FINGERMOTION, 1, 0.36f, 0.61f);
  push_finger(SDL_FINGERUP, 1, 0.36f, 0.61f);
  window.run("frames 1");
  EXPECT_FALSE(input.key_held("d"));
  EXPECT_TRUE(input.key_held("w"));
  // The stick pushed up as well: lifting Throttle leaves the stick's key held.
  push_finger(SDL_FINGERDOWN, 3, 0.3f, 0.6f);
  push_finger(SDL_FINGERMOTION, 3, 0.3f, 0.5f);
  window.run("frames 1");
  push_finger(SDL_FINGERUP, 2, throttle_x, throttle_y);
  window.run("frames 1");
  EXPECT_TRUE(input.key_held("w"));
  push_finger(SDL_FINGERUP, 3, 0.3f, 0.5f);
  window.run("frames 1");
  EXPECT_FALSE(input.key_held("w"));
}

// With the last input a touch, the stick is drawn where the scene lays it out; a finger put
// down on a button in the stick's corner presses the button rather than taking the stick.
TEST(Window, TheTouchStickRestsWhereItIsLaidOutAndAButtonInItsCornerTakesTheFinger) {
  Window window("touch-corner");
  window.run(
      "seconds 3\npress PlayButton\nframes 2\nad close\nseconds 1\n"
      "move Player 0 0.2616 -1\nseconds 1\nad close\nseconds 1\n"
      "move Player 1000 20.15875 998\nseconds 1");
  const render::Image with_keys = window.screenshot();
  window.run("input touch\nframes 1");
  const render::Image with_touch = window.screenshot();
  json dump = window.dump();
  const json stick = object_named(dump, "TouchStick")["rect"];
  const int centre_x = stick[0].get<int>() + stick[2].get<int>() / 2;
  const int centre_y = stick[1].get<int>() + stick[3].get<int>() / 2;
  EXPECT_NE(with_keys.pixel(centre_x, centre_y), with_touch.pixel(centre_x, centre_y));

  const json buy = object_named(dump, "BuyMotoButton");
  ASSERT_EQ(buy["active"], true);
  ASSERT_EQ(object_named(dump, "MotoShopPanel")["active"], false);
  const float x = buy["rect"][0].get<float>() + 4;
  const float y = buy["rect"][1].get<float>() + buy["rect"][3].get<float>() / 2;
  ASSERT_LT(x, 1280 * 0.4f);  // in the stick's corner
  ASSERT_GT(y, 720 * 0.5f);
  push_tap(x / 1280, y / 720);
  window.run("frames 2");
  QueuedInput& input = window.game.core().input();
  EXPECT_FALSE(input.key_held("w") || input.key_held("a") || input.key_held("s") ||
               input.key_held("d"));
  EXPECT_EQ(object_named(window.dump(), "MotoShopPanel")["active"], true);  // not enough money
}

TEST(Window, TheSameScriptGivesTheSameStateAsHeadless) {
  const std::string script =
      "screen 1280 720\nseconds 3\npress PlayButton\nframes 2\nad close\nseconds 1\n"
      "move Player 0 0.2616 -1\nseconds 1\nad close\nseconds 1\n"
      "move Player 956 20.5 830\nseconds 0.5\nlook 1.5 -0.25\nhold w\nseconds 0.5\nlook 0 0\n"
      "release w\nbackground\nframes 2\nforeground\nframes 2\nkey escape\nframes 3\ndump\n";
  // One game at a time: the long-lived objects are registered class-wide.
  json in_window = json::parse(Window("same-as-headless").run(script));

  HeadlessGame headless(window_options("same-as-headless-headless"));
  ASSERT_TRUE(headless.start());
  std::ostringstream out;
  auto* previous = std::cout.rdbuf(out.rdbuf());
  headless.run_script(write_script(headless.options().data_dir, script));
  std::cout.rdbuf(previous);
  json headless_dump = json::parse(out.str());

  EXPECT_EQ(in_window["backend"], "window");
  in_window.erase("backend");
  headless_dump.erase("backend");
  EXPECT_EQ(json::diff(headless_dump, in_window), json::array());
}

}  // namespace
}  // namespace velmaro::testing
