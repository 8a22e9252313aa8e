/*
 * Drives the pause menu through a loaded "Pause" level and checks what a player would notice: time
 * scale, master volume, which canvas and camera are active, the saved flag and the active scene.
 * Input goes in as a key press or as a named operation sent to the script, and frames are then
 * advanced so its effects can be read. The fixture covers pausing and resuming, while the separate
 * leaving tests build their own levels because they remove objects or repeat for two operations.
 * Those tests also pin how far a leave gets when an object it needs has been destroyed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "menus/pause_script.h"
#include "platform/services/audio.h"
#include "save_travel/save_system.h"
#include "tests/menus/menus_game.h"

namespace velmaro::testing {
namespace {

struct PauseScreen : ::testing::Test {
  // Declared before the reference below, since members are initialised in declaration order and
  // the script is looked up inside this level.
  MenusGame level{::testing::UnitTest::GetInstance()->current_test_info()->name(), "Pause"};
  PauseScript& pause = level.component<PauseScript>("Pause");

  PauseScreen() { level.frames(1); }

  float time_scale() { return level.world().time().scale(); }
  float volume() { return level.game.audio().master_volume(); }
  bool active(const char* name) { return level.object(name).active(); }
  void back_key() {
    // The press is queued for the coming frame, so it has no effect until the frame advance that
    // follows.
    level.game.input().press_next_frame("escape");
    level.frames(1);
  }
  void expect_running() {
    EXPECT_FALSE(pause.paused());
    EXPECT_EQ(time_scale(), 1.0f);
    EXPECT_EQ(volume(), 1.0f);
    EXPECT_TRUE(active("Main Canvas"));
    EXPECT_FALSE(active("Pause Canvas"));
    EXPECT_TRUE(active("Main Camera"));
    EXPECT_FALSE(active("Pause Camera"));
  }
  void expect_paused() {
    EXPECT_TRUE(pause.paused());
    EXPECT_EQ(time_scale(), 0.0f);
    EXPECT_EQ(volume(), 0.0f);
    EXPECT_FALSE(active("Main Canvas"));
    EXPECT_TRUE(active("Pause Canvas"));
    EXPECT_FALSE(active("Main Camera"));
    EXPECT_TRUE(active("Pause Camera"));
  }
};

TEST_F(PauseScreen, StartsRunningWithThePauseCanvasAndCameraHidden) {
  expect_running();
}

TEST_F(PauseScreen, TheBackKeyPausesAndResumesWithTimeAndSoundBackAtExactlyOne) {
  // Neither value is 1, so the test can tell a resume that writes 1 from one that restores what
  // was there before the pause.
  level.world().time().set_scale(0.5f);
  level.game.audio().set_master_volume(0.25f);
  back_key();
  expect_paused();
  back_key();  // read while time stands still
  expect_running();
}

TEST_F(PauseScreen, ThePauseCameraTakesTheMainCameraWorldPose) {
  Object& main_camera = level.object("Main Camera");
  // An offset position keeps the comparison from passing merely because both cameras were already
  // in the same place.
  main_camera.set_local_position({1, 3, -7});
  back_key();
  const Object& pause_camera = level.object("Pause Camera");
  const vec3 position = pause_camera.position();
  const vec3 expected = main_camera.position();
  EXPECT_NEAR(position.x, expected.x, 1e-5f);
  EXPECT_NEAR(position.y, expected.y, 1e-5f);
  EXPECT_NEAR(position.z, expected.z, 1e-5f);
  // A quaternion and its negation describe the same rotation, so the dot product may be 1 or -1
  // and its absolute value is compared.
  EXPECT_NEAR(std::abs(glm::dot(pause_camera.rotation(), main_camera.rotation())), 1.0f, 1e-5f);
}

TEST_F(PauseScreen, ContinueWhileRunningStillSetsEverythingBack) {
  level.world().time().set_scale(0.5f);
  level.game.audio().set_master_volume(0.25f);
  // Together with the scale and volume above, this builds a half-paused state without pausing, so
  // Continue has to write each value even though the script is running.
  level.object("Main Canvas").set_active(false);
  level.object("Main Camera").set_active(false);
  level.press(pause, "Continue");
  expect_running();
}

TEST_F(PauseScreen, AdsAsksForAnAdAndLeavesTheGamePaused) {
  level.until_ads_are_ready();
  back_key();
  level.press(pause, "Ads");
  EXPECT_EQ(level.interstitials_shown(), 1);
  // The extra frame would expose an ad request that resumes the game a moment later.
  level.frames(1);
  expect_paused();
}

TEST(PauseLeaving, MenuAndNewGameClearTheReturnPointAndLeaveAtFullSpeed) {
  for (const auto& [operation, scene] : {std::pair{"Menu", "ToMenu"}, {"NewGame", "ToHome1"}}) {
    SCOPED_TRACE(operation);
    MenusGame level(std::string("leave-") + operation, "Pause");
    level.until_ads_are_ready();
    // Set beforehand so that the false read after leaving shows the operation cleared it.
    SaveSystem::instance->saved = true;
    PauseScript& pause = level.component<PauseScript>("Pause");
    level.press(pause, "Pause");
    level.press(pause, operation);
    EXPECT_EQ(level.interstitials_shown(), 1);
    EXPECT_FALSE(SaveSystem::instance->saved);
    // Speed and volume are read before another frame runs, so they must be back by the time the
    // press returns. The scene is checked one frame later.
    EXPECT_EQ(level.world().time().scale(), 1.0f);
    EXPECT_EQ(level.game.audio().master_volume(), 1.0f);
    level.frames(1);
    EXPECT_EQ(level.active_scene(), scene);
  }
}

TEST(PauseLeaving, WithoutASaveSlotTheAdIsAskedForAndTheGameStaysPaused) {
  for (const char* operation : {"Menu", "NewGame"}) {
    SCOPED_TRACE(operation);
    MenusGame level(std::string("no-slot-") + operation, "Pause");
    level.until_ads_are_ready();
    // The ad count of 1 below shows the request comes before the slot is needed, and the zero
    // scale shows the failure comes before time is restored.
    level.world().destroy(level.object("Save Slot"));
    PauseScript& pause = level.component<PauseScript>("Pause");
    level.press(pause, "Pause");
    LogCapture log;
    level.press(pause, operation);
    level.frames(1);
    EXPECT_EQ(level.interstitials_shown(), 1);
    EXPECT_EQ(level.world().time().scale(), 0.0f);
    EXPECT_EQ(level.game.audio().master_volume(), 0.0f);
    EXPECT_EQ(level.active_scene(), "Pause");
    EXPECT_TRUE(pause.paused());
    EXPECT_EQ(log.messages("error").size(), 1u);
  }
}

TEST(PauseLeaving, WithoutABrokerNothingHappens) {
  MenusGame level("no-broker", "Pause");
  level.world().destroy(level.object("Ads"));
  PauseScript& pause = level.component<PauseScript>("Pause");
  level.press(pause, "Pause");
  // Still true at the end, which shows that without the "Ads" object the operation stops before it
  // touches the save.
  SaveSystem::instance->saved = true;
  LogCapture log;
  level.press(pause, "Menu");
  level.frames(1);
  EXPECT_TRUE(SaveSystem::instance->saved);
  EXPECT_EQ(level.world().time().scale(), 0.0f);
  EXPECT_EQ(level.active_scene(), "Pause");
  EXPECT_EQ(log.messages("error").size(), 1u);
}

}  // namespace
}  // namespace velmaro::testing
