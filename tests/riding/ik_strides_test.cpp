/*
 * Checks how IKStrides moves two stride handles from the horse's state tag and the rider's hands.
 * With the tag "Idle" the handles ease back to their rest positions; with another tag they sit
 * between hand and finger; without a rider they stay where they are. The tests call start() to fix
 * the tag and seat the rider, disturb the handles or the rider, then run frames and compare
 * positions.
 */
#include <gtest/gtest.h>

#include "platform/packages/animator.h"
#include "platform/packages/horse_controller.h"
#include "riding/ik_strides.h"
#include "tests/riding/riding_test_world.h"

namespace velmaro::testing {
namespace {

void expect_near(vec3 actual, vec3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A horse whose single layer-0 state carries the tag a test asks for, two stride handles
// under a turned rig, and a rider whose hands hang under a turned, scaled arm, so local and
// world positions differ everywhere.
struct Strides : ::testing::Test {
  RidingWorld t;
  Object& horse = t.make("Horse");
  Animator& horse_animator = t.add<Animator>(horse);
  HorseController& controller = t.add<HorseController>(horse);
  IKStrides& strides = t.add<IKStrides>(horse);
  Object& rig = t.make("Rig", &horse);
  Object& handle_l = t.make("StrideHandle_L", &rig);
  Object& handle_r = t.make("StrideHandle_R", &rig);

  Object& rider = t.make("Rider");
  Animator& rider_animator = t.add<Animator>(rider);
  Object& arm = t.make("Arm", &rider);
  Object& hand_l = t.make("LeftHand", &arm);
  Object& finger_l = t.make("LeftFinger", &hand_l);
  Object& hand_r = t.make("RightHand", &arm);
  Object& finger_r = t.make("RightFinger", &hand_r);

  // Local positions under the rig, held by the handles before the first frame. Idle brings the
  // handles back to these values.
  const vec3 rest_l{0.1f, 0.2f, 0.3f};
  const vec3 rest_r{-0.4f, 0.2f, 0.3f};

  Strides() {
    horse.set_position({10, 0, 5});
    rig.set_local_position({0, 1, 0});
    rig.set_local_rotation(rotation_from_euler({0, 90, 0}));
    handle_l.set_local_position(rest_l);
    handle_r.set_local_position(rest_r);
    arm.set_local_position({2, 1.5f, 0});
    arm.set_local_rotation(rotation_from_euler({20, 45, 0}));
    arm.set_local_scale(vec3(2.0f));
    hand_l.set_local_position({0.3f, 0, 0.1f});
    finger_l.set_local_position({0.1f, -0.05f, 0.2f});
    hand_r.set_local_position({-0.3f, 0, 0.1f});
    finger_r.set_local_position({-0.1f, 0.05f, 0.2f});
    strides.StrideHandle_L = &handle_l;
    strides.StrideHandle_R = &handle_r;
    rider_animator.left_hand = &hand_l;
    rider_animator.right_hand = &hand_r;
  }

  // The states and the rider are set before the frame, so the stride code sees both on its first
  // run. In a moving state that frame already puts the handles at the hands.
  void start(const std::string& horse_tag, bool seated) {
    horse_animator.states = nlohmann::json::array({{{"name", "Stand"}, {"tag", horse_tag}}});
    if (seated) controller.rider_animator = &rider_animator;
    t.frames();
  }
  // Call this after start(): the handles must still be at rest in the first frame, as that is the
  // pose idle returns to.
  void push_handles_away() {
    handle_l.set_local_position({5.7f, -3.3f, 1.9f});
    handle_r.set_local_position({-2.9f, 4.1f, -0.7f});
  }
  // Takes the first child as the finger, so the hand must have one. Both points are in world
  // space, since the arm's turn and its scale of 2 would make a local midpoint wrong.
  static vec3 middle(const Object& hand) {
    return (hand.position() + hand.child(0).position()) * 0.5f;
  }
};

class StridesWithoutRider : public Strides, public ::testing::WithParamInterface<const char*> {};

TEST_P(StridesWithoutRider, NothingMoves) {
  start(GetParam(), false);
  push_handles_away();
  t.frames(3);
  EXPECT_EQ(handle_l.local_position(), vec3(5.7f, -3.3f, 1.9f));
  EXPECT_EQ(handle_r.local_position(), vec3(-2.9f, 4.1f, -0.7f));
}

INSTANTIATE_TEST_SUITE_P(AnyState, StridesWithoutRider, ::testing::Values("Idle", "Walk"));

TEST_F(Strides, ARiderWhoseObjectIsDestroyedCountsAsNoRider) {
  start("Walk", true);
  push_handles_away();
  // The handles followed the hands in the first frame. After the rider is gone the pushed handle
  // stays put, in a state that would otherwise move it.
  t.world.destroy(rider);
  t.frames();
  EXPECT_EQ(handle_l.local_position(), vec3(5.7f, -3.3f, 1.9f));
}

// The step is five times the frame time, and 5/60 is 1/12. The left handle's x starts at 5.7 with
// a rest of 0.1, so the frame moves it by -5.6/12 to about 5.233.
TEST_F(Strides, IdleClosesATwelfthOfTheGapAtSixtyFramesASecond) {
  start("Idle", true);
  push_handles_away();
  const vec3 before_l = handle_l.local_position();
  const vec3 before_r = handle_r.local_position();
  t.frames(1, 1.0f / 60.0f);
  expect_near(handle_l.local_position(), before_l + (rest_l - before_l) / 12.0f);
  expect_near(handle_r.local_position(), before_r + (rest_r - before_r) / 12.0f);
}

// Five times 0.25 is 1.25, which has to be held to 1. Unclamped, the left handle's x would
// overshoot from 5.7 to -1.3 instead of stopping at 0.1.
TEST_F(Strides, IdleRestsExactlyAfterAQuarterSecondFrame) {
  start("Idle", true);
  push_handles_away();
  t.frames(1, 0.25f);
  EXPECT_EQ(handle_l.local_position(), rest_l);
  EXPECT_EQ(handle_r.local_position(), rest_r);
}

class StridesFollow : public Strides, public ::testing::WithParamInterface<const char*> {};

TEST_P(StridesFollow, HandlesSitHalfwayBetweenHandAndFingerInWorldSpace) {
  start(GetParam(), true);
  expect_near(handle_l.position(), middle(hand_l));
  expect_near(handle_r.position(), middle(hand_r));
  // Moving both the rider and one hand makes the old midpoints stale. A single frame must catch up
  // fully, so there is no easing while moving.
  rider.set_position({-3, 2, 8});
  hand_l.set_local_position({0.5f, 0.2f, 0});
  t.frames();
  expect_near(handle_l.position(), middle(hand_l));
  expect_near(handle_r.position(), middle(hand_r));
}

// Any tag but "Idle" exactly counts as moving, letter case included.
INSTANTIATE_TEST_SUITE_P(NotIdle, StridesFollow, ::testing::Values("Walk", "idle", "IDLE", ""));

TEST_F(Strides, ARightHandWithoutAFingerStopsAfterTheLeftHandleIsPlaced) {
  // Removed before the first frame, so the right hand has no child when the strides first run. The
  // left handle is placed first and keeps its position; the right one fails before it is written.
  t.world.destroy(finger_r);
  const vec3 right_before = handle_r.position();
  LogCapture log;
  start("Walk", true);
  expect_near(handle_l.position(), middle(hand_l));
  EXPECT_EQ(handle_r.position(), right_before);
  EXPECT_TRUE(log.contains("error", "IKStrides"));
}

}  // namespace
}  // namespace velmaro::testing
