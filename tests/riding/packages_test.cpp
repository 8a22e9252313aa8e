/*
 * Builds small scenes in a RidingWorld, steps them frame by frame and checks where the follow
 * camera, the walking control and the horse controller put their objects. Settings and held keys
 * go in first and frames() follows, since the results show only after the world has run. Mounting
 * and dismounting are called by operation name instead and take effect without a frame. Outcomes
 * are read from positions, angles, animator parameters, the log and dump_state().
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/packages/animator.h"
#include "platform/packages/follow_camera.h"
#include "platform/packages/horse_controller.h"
#include "platform/packages/user_control.h"
#include "tests/riding/riding_test_world.h"

namespace velmaro::testing {
namespace {

using ::testing::ElementsAre;

void expect_near(vec3 actual, vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// No frame runs in the constructor, so a test can still turn the camera or add start steps before
// the camera starts. The world is declared first because the objects and the component are made in
// it.
struct Follow : ::testing::Test {
  RidingWorld t;
  Object& body = t.make("Body");
  Object& camera_object = t.make("Camera");
  FollowCamera& camera = t.add<FollowCamera>(camera_object);
  Follow() {
    camera.target = &body;
    camera.distance = 4.0f;
    camera.aim_offset = {0, 1.5f, 0};
  }
};

// A step added later goes in front of those already there, so the one added last runs first. The
// angles it sets still become the orbit, which shows that the camera reads its own rotation after
// the added steps. A yaw of 250 also shows that the angle is not wrapped to -110.
TEST_F(Follow, StartStepsPutFirstRunBeforeTheCamerasOwn) {
  std::vector<std::string> order;
  camera.add_start_step_first([&] { order.push_back("second"); });
  camera.add_start_step_first([&] {
    order.push_back("first");
    camera_object.set_euler_angles({10, 250, 0});
  });
  camera.cursor_visible = true;
  t.frames();
  EXPECT_THAT(order, ElementsAre("first", "second"));
  EXPECT_NEAR(camera.orbit_yaw, 250.0f, 1e-3f);
  EXPECT_NEAR(camera.orbit_pitch, 10.0f, 1e-3f);
  EXPECT_TRUE(camera.cursor_shown());
}

// The exception stops the steps that would follow, so the yaw of 90 is never taken over and the
// orbit stays at 0. It does not leave frames(): it ends up as an error in the log, and the capture
// must exist before the frame to see it.
TEST_F(Follow, AFailingStartStepEndsTheWholeRoutine) {
  camera_object.set_euler_angles({0, 90, 0});
  camera.add_start_step_first([] { throw MissingReference("unset object"); });
  LogCapture log;
  t.frames();
  EXPECT_EQ(camera.orbit_yaw, 0.0f);
  EXPECT_TRUE(camera.cursor_shown());  // the setting (hidden) was never applied
  EXPECT_TRUE(log.contains("error", "FollowCamera"));
}

TEST_F(Follow, LooksAtTheAimPointFromTheDistanceAndGlidesToANewOne) {
  body.set_position({1, 2, 3});
  camera_object.set_euler_angles({0, 90, 0});
  t.frames();
  // A yaw of 90 looks along +x, so the camera sits 4 behind the aim point on x, at 1 - 4 = -3. Its
  // height is the body's 2 plus the offset of 1.5.
  expect_near(camera_object.position(), {1 - 4, 3.5f, 3});
  expect_near(camera_object.forward(), {1, 0, 0});
  camera.distance = 6.0f;
  camera.aim_offset.y = 0.25f;
  t.frames(1, 1.0f / 60.0f);
  // A frame covers 5 * seconds of the remaining gap: 2 * 5 / 60 is about 0.167, which gives 4.167.
  // The aim height does not glide, so y is already 2 + 0.25.
  const float expected = 4.0f + 2.0f * 5.0f / 60.0f;
  EXPECT_NEAR(camera.placed_distance(), expected, 1e-5f);
  expect_near(camera_object.position(), {1 - expected, 2.25f, 3});
  // Here 5 * 0.25 is 1.25, more than the whole gap. The share is capped at 1, so the distance
  // lands exactly on 6 and does not overshoot.
  t.frames(1, 0.25f);
  EXPECT_EQ(camera.placed_distance(), 6.0f);
  EXPECT_EQ(camera.dump_state()["aim_height"], 0.25f);
}

TEST(UserControlKeys, WalksInTheViewsFrameFacingWhereItGoesOnlyWhileEnabled) {
  RidingWorld t;
  Object& character = t.make("Character");
  Object& view = t.make("Camera");
  // The pitch must not leak into the walk: the step below stays at full length and at height 0.
  view.set_euler_angles({10, 90, 0});  // looking along +x, a little down
  auto& control = t.add<UserControl>(character);
  // The first two values are the walking and running speeds: 2 * 0.25 moves 0.5 in a frame, and 5
  // * 0.25 moves 1.25.
  control.tuning = {2.0f, 5.0f, 1.0f, 0.0f};
  control.view = &view;
  t.keys.held = {"w"};
  t.frames(1, 0.25f);
  expect_near(character.position(), {0.5f, 0, 0});
  EXPECT_NEAR(character.euler_angles().y, 90.0f, 1e-3f);
  t.keys.held = {"a", "shift"};  // left of the view: +z, running
  t.frames(1, 0.25f);
  expect_near(character.position(), {0.5f, 0, 1.25f});
  EXPECT_NEAR(character.euler_angles().y, 0.0f, 1e-3f);
  control.view.reset();  // now in its own frame: it faces +z, so right is +x
  t.keys.held = {"d"};
  t.frames(1, 0.25f);
  expect_near(character.position(), {1.0f, 0, 1.25f});
  // The keys stay held, so only the disabled component can keep the character still. The
  // comparison is exact because no movement at all is allowed.
  control.set_enabled(false);
  t.keys.held = {"w", "a"};
  const vec3 before = character.position();
  t.frames(3);
  EXPECT_EQ(character.position(), before);
}

struct Riding : ::testing::Test {
  RidingWorld t;
  Object& horse = t.make("Horse");
  Animator& horse_animator = t.add<Animator>(horse);
  HorseController& controller = t.add<HorseController>(horse);
  Object& seat = t.make("Saddle", &horse);
  Object& character = t.make("Character");
  Animator& character_animator = t.add<Animator>(character);
  UserControl& control = t.add<UserControl>(character);
  Riding() {
    controller.rider = &character;
    controller.seat = &seat;
    // The tests rely on 10 as the top speed and on the closing vector as the place beside the
    // horse where the rider gets off.
    controller.tuning = {1.8f, 3.6f, 6.0f, 10.0f, 4.0f, 8.0f, 90.0f, {-1.4f, 0, 0}};
    horse.set_position({5, 0, 5});
    seat.set_local_position({0, 1.2f, 0});
    // Runs one frame once the rider, the seat and the tuning are set, so the tests begin with a
    // controller that has already run with them.
    t.frames();
  }
};

TEST_F(Riding, MountingSeatsTheRiderAndTakesItsControlUntilDismounted) {
  EXPECT_EQ(controller.sleep_threshold, 10);
  controller.sleeping = true;
  controller.sleep_counter = 4;
  // Mounting finds the rider's animator, switches off its walking control and wakes the horse,
  // clearing the count as well as the flag. The rider ends at the horse's position plus the
  // saddle's 1.2 of height.
  ASSERT_TRUE(t.world.call_operation(controller, "mount"));
  EXPECT_TRUE(controller.ridden());
  EXPECT_EQ(&controller.rider_animator.get(), &character_animator);
  EXPECT_FALSE(control.enabled());
  expect_near(character.position(), {5, 1.2f, 5});
  EXPECT_FALSE(controller.sleeping);
  EXPECT_EQ(controller.sleep_counter, 0);
  ASSERT_TRUE(t.world.call_operation(controller, "dismount"));
  EXPECT_FALSE(controller.ridden());
  EXPECT_TRUE(control.enabled());
  EXPECT_EQ(character.parent(), nullptr);
  expect_near(character.position(), {5 - 1.4f, 0, 5});  // beside the horse, on its ground
}

TEST_F(Riding, RiddenTheHorseGathersSpeedThroughEveryGaitAndTheAnimatorFollows) {
  ASSERT_TRUE(t.world.call_operation(controller, "mount"));
  t.keys.held = {"w", "shift"};
  std::vector<std::string> gaits;
  for (int i = 0; i < 240; ++i) {
    t.frames();
    const std::string gait = controller.dump_state()["gait"];
    // Notes a gait only when it changes, so the list shows the order and would reveal a skipped
    // gait or a fall back to a slower one during the 4 seconds.
    if (gaits.empty() || gaits.back() != gait) gaits.push_back(gait);
  }
  EXPECT_THAT(gaits, ElementsAre("stand", "walk", "trot", "canter", "gallop"));
  EXPECT_NEAR(horse_animator.get_float("Speed"), 10.0f, 1e-4f);
  // Gaits count from stand as 0, so gallop is 4.
  EXPECT_EQ(horse_animator.get_float("Gait"), 4.0f);
  t.keys.held = {"w"};  // without run it settles back to a trot
  t.frames(120);
  EXPECT_EQ(controller.gait(), HorseGait::trot);
  t.keys.held = {"d"};  // letting go stops it, turning as it goes
  t.frames(60);
  EXPECT_EQ(controller.gait(), HorseGait::stand);
  EXPECT_GT(horse.euler_angles().y, 45.0f);
  EXPECT_EQ(horse_animator.get_float("Turn"), 1.0f);
}

// Setting the field alone is enough in both directions: the controller copies it to the animator
// in the next frame, with no rider needed.
TEST_F(Riding, TheSleepFlagReachesTheHorsesAnimatorEachFrame) {
  controller.sleeping = true;
  t.frames();
  EXPECT_TRUE(horse_animator.get_bool("Sleep"));
  controller.sleeping = false;
  t.frames();
  EXPECT_FALSE(horse_animator.get_bool("Sleep"));
  EXPECT_EQ(controller.dump_state()["sleeping"], false);
}

}  // namespace
}  // namespace velmaro::testing
