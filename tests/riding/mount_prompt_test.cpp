/*
 * Covers two displays that follow the player: the sit prompt that HorseControl shows while a
 * player is by the horse, and the camera mode that ChangeCamera picks from the UserControl flag.
 * The prompt changes on enter and leave calls, the camera only when a frame runs. Several tests
 * leave out an object, to pin down how far the start and frame handlers get before they stop.
 */
#include <gtest/gtest.h>

#include "platform/packages/follow_camera.h"
#include "platform/packages/user_control.h"
#include "riding/change_camera.h"
#include "riding/horse_control.h"
#include "tests/riding/riding_test_world.h"

namespace velmaro::testing {
namespace {

// The frame in the constructor hides the prompt, so each test begins with it off.
struct MountPrompt : ::testing::Test {
  RidingWorld t;
  Object& horse = t.make("Horse");
  Object& sit = t.make("sit");
  Object& rider = t.make_tagged("Rider", "Player");
  Object& dog = t.make_tagged("Dog", "Animal");
  MountPrompt() {
    t.add<HorseControl>(horse).sit = &sit;
    t.frames();
  }
};

TEST_F(MountPrompt, ShowsOnlyWhileAPlayerIsInside) {
  EXPECT_FALSE(sit.active_self());
  t.enter(horse, dog);
  EXPECT_FALSE(sit.active_self());
  t.enter(horse, rider);
  EXPECT_TRUE(sit.active_self());
  // Leaving checks the tag here, so the dog does not hide the prompt. The treadmill stations
  // differ: there the ball's leaving hides the button.
  t.leave(horse, dog);
  EXPECT_TRUE(sit.active_self());
  t.leave(horse, rider);
  EXPECT_FALSE(sit.active_self());
}

// Players inside are not counted, so the first to leave hides the prompt.
TEST_F(MountPrompt, EitherOfTwoPlayersLeavingHidesItThoughTheOtherIsInside) {
  Object& second = t.make_tagged("Second", "Player");
  t.enter(horse, rider);
  t.enter(horse, second);
  t.leave(horse, second);
  EXPECT_FALSE(sit.active_self());
}

struct CameraModes : ::testing::Test {
  RidingWorld t;
  Object& body = t.make("Body");
  Object& camera = t.make("Camera");
  Object& jump = t.make("jump");
  Object& panel = t.make("horsepanel");
  Object& player = t.make_tagged("Character", "Player");
  FollowCamera& follow = t.add<FollowCamera>(camera);
  UserControl& control = t.add<UserControl>(player);
  ChangeCamera& change = t.add<ChangeCamera>(camera);

  // No frame runs here, so a test can still change the objects before start.
  CameraModes() {
    follow.target = &body;
    change.jump = &jump;
    change.horsepanel = &panel;
    change.Player = &player;
  }
  // The panel is expected to be the opposite of jump, so one flag describes both.
  void expect_mode(float distance, float aim_height, bool jump_shown) {
    EXPECT_EQ(follow.distance, distance);
    EXPECT_EQ(follow.aim_offset.y, aim_height);
    EXPECT_EQ(jump.active_self(), jump_shown);
    EXPECT_EQ(panel.active_self(), !jump_shown);
  }
};

TEST_F(CameraModes, FollowTheUserControlFlagFromTheNextFrame) {
  t.frames();
  expect_mode(2.75f, 1.5f, true);
  control.set_enabled(false);
  // Switching the flag does nothing by itself; the mode is still the old one until a frame reads
  // it.
  expect_mode(2.75f, 1.5f, true);
  t.frames();
  expect_mode(3.5f, 0.25f, false);
  control.set_enabled(true);
  t.frames();
  expect_mode(2.75f, 1.5f, true);
}

TEST_F(CameraModes, RewriteTheCameraValuesEveryFrameAndLeaveTheOtherOffsetsAlone) {
  t.frames();
  follow.distance = 10.0f;
  // Only y is rewritten, from 7.0 back to 1.5. The x and z set here must survive the frame.
  follow.aim_offset = {0.3f, 7.0f, -0.2f};
  t.frames();
  expect_mode(2.75f, 1.5f, true);
  EXPECT_EQ(follow.aim_offset.x, 0.3f);
  EXPECT_EQ(follow.aim_offset.z, -0.2f);
}

// Both objects begin in the wrong state, so it is start that puts them right, before the missing
// character is needed.
TEST_F(CameraModes, StartShowsJumpAndHidesThePanelEvenWithoutACharacter) {
  jump.set_active(false);
  panel.set_active(true);
  change.Player = nullptr;
  LogCapture log;
  t.frames(2);
  EXPECT_TRUE(jump.active_self());
  EXPECT_FALSE(panel.active_self());
  EXPECT_EQ(log.messages("error").size(), 2u);  // each frame's handler ends at Player
}

TEST(CameraModesFailure, WithoutAFollowCameraNothingChanges) {
  RidingWorld t;
  Object& jump = t.make("jump");
  Object& panel = t.make("horsepanel");
  Object& player = t.make_tagged("Character", "Player");
  auto& change = t.add<ChangeCamera>(t.make("Camera"));
  // With control off a frame would normally show the panel and hide jump. Without a FollowCamera
  // it ends before that swap, and what start set remains.
  t.add<UserControl>(player).set_enabled(false);
  change.jump = &jump;
  change.horsepanel = &panel;
  change.Player = &player;
  LogCapture log;
  t.frames();
  EXPECT_TRUE(jump.active_self());
  EXPECT_FALSE(panel.active_self());
  EXPECT_TRUE(log.contains("error", "ChangeCamera"));
}

// The order within a frame is distance and aim height first, then jump, then the panel. A failed
// start does not keep the frame's handler from running.
TEST_F(CameraModes, AMissingJumpLeavesTheCameraWrittenAndThePanelUntouched) {
  change.jump = nullptr;
  control.set_enabled(false);
  LogCapture log;
  t.frames();
  EXPECT_EQ(follow.distance, 3.5f);
  EXPECT_EQ(follow.aim_offset.y, 0.25f);
  EXPECT_TRUE(panel.active_self());  // as the scene made it: start stopped before hiding it
}

}  // namespace
}  // namespace velmaro::testing
