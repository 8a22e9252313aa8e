/*
 * Checks the Euler angle convention and how the local and world poses of parented objects agree.
 * The Euler tests call the conversion functions directly. The Transform tests build a small
 * TestWorld, set a pose in one space and read it back in the other. Angles are in degrees, and
 * results are compared within a tolerance because they pass through float rotations.
 */
#include <gtest/gtest.h>

#include "tests/engine/test_world.h"

namespace velmaro::testing {
namespace {

void expect_near(vec3 actual, vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Euler, RoundTripsIntoZeroTo360) {
  struct Case {
    vec3 given;
    vec3 read_back;
  };
  // Pitch stays within 10 degrees of zero. Near 90 degrees yaw and roll turn about the same axis,
  // and the angles read back would no longer be unique.
  const Case cases[] = {
      {{0, 30, 0}, {0, 30, 0}},           {{0, 210, 0}, {0, 210, 0}}, {{0, -30, 0}, {0, 330, 0}},
      {{0, 390, 0}, {0, 30, 0}},          {{0, 720, 0}, {0, 0, 0}},   {{10, 200, 5}, {10, 200, 5}},
      {{-10, -100, -5}, {350, 260, 355}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::vector<float>{c.given.x, c.given.y, c.given.z}));
    const vec3 back = euler_from_rotation(rotation_from_euler(c.given));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    // Yaw is compared around the circle: 359.9995 read back for 0 gives an error of 359.9995, and
    // the smaller of that and 0.0005 passes.
    const float yaw_error = std::fmod(std::abs(back.y - c.read_back.y), 360.0f);
    EXPECT_LT(std::min(yaw_error, 360.0f - yaw_error), 1e-3f);
    EXPECT_NEAR(back.x, c.read_back.x, 1e-3f);
    EXPECT_NEAR(back.z, c.read_back.z, 1e-3f);
  }
}

TEST(Euler, RollThenPitchThenYaw) {
  // A forward vector pitched down 90 then yawed 90 points down; yaw alone turns it to +X.
  expect_near(rotation_from_euler({0, 90, 0}) * vec3(0, 0, 1), {1, 0, 0});
  // Pitch takes +Z to -Y, which yaw about Y leaves alone. With yaw first, +Z would become +X and
  // pitch about X would leave it there.
  expect_near(rotation_from_euler({90, 90, 0}) * vec3(0, 0, 1), {0, -1, 0});
  // Roll takes +X to +Y, which yaw leaves alone. With yaw first the result would lie along Z.
  expect_near(rotation_from_euler({0, 90, 90}) * vec3(1, 0, 0), {0, 1, 0});
}

TEST(Transform, ChildFollowsParentPoseAndScale) {
  TestWorld t;
  Object& parent = t.world.create_object("parent");
  parent.set_position({10, 0, 0});
  parent.set_euler_angles({0, 90, 0});
  parent.set_local_scale({2, 2, 2});
  Object& child = t.world.create_object("child", &parent);
  child.set_local_position({0, 0, 1});
  // The parent's scale makes (0, 0, 1) into (0, 0, 2), its yaw turns that to (2, 0, 0), and its
  // position adds 10.
  expect_near(child.position(), {12, 0, 0});
  child.set_position({10, 5, 0});
  // Setting the world position runs the chain backwards: the offset (0, 5, 0) is unchanged by
  // undoing the yaw, then halved by the scale of 2.
  expect_near(child.local_position(), {0, 2.5f, 0});
  expect_near(child.position(), {10, 5, 0});
}

TEST(Transform, MoveLocalUsesOwnAxesInWorldUnitsWhateverTheScale) {
  TestWorld t;
  Object& parent = t.world.create_object("parent");
  parent.set_local_scale({4, 4, 4});
  Object& o = t.world.create_object("o", &parent);
  o.set_local_scale({3, 3, 3});
  o.set_euler_angles({0, 0, 90});  // up now points along -X
  o.move_local({0, 13.0f / 60.0f, 0});
  // The distance is 13/60 in the world, multiplied by neither 3 nor 4. The local position
  // therefore changes by only 13/240, as the parent's scale of 4 multiplies it again.
  expect_near(o.position(), {-13.0f / 60.0f, 0, 0}, 1e-5f);
}

TEST(Transform, ReparentingKeepsTheWorldPose) {
  TestWorld t;
  Object& a = t.world.create_object("a");
  a.set_position({5, 0, 0});
  Object& b = t.world.create_object("b");
  b.set_position({1, 1, 1});
  b.set_parent(&a);
  expect_near(b.position(), {1, 1, 1});
  // (1, 1, 1) - (5, 0, 0), as the new parent is neither turned nor scaled.
  expect_near(b.local_position(), {-4, 1, 1});
  // `b` already hangs under `a`, so this would close a loop of parents.
  EXPECT_THROW(a.set_parent(&b), std::invalid_argument);
}

}  // namespace
}  // namespace velmaro::testing
