/*
 * Runs one set of typed tests over both treadmill stations, with the operation, flag and spot that
 * differ between them held in Expected. The path under test is that a Player entering shows
 * button1, the begin operation places the character, swaps the buttons and switches UserControl
 * off, and stop gives control back. The last test puts a station beside ChangeCamera, where the
 * UserControl flag is the link between the two.
 */
#include <gtest/gtest.h>

#include "platform/packages/animator.h"
#include "platform/packages/follow_camera.h"
#include "platform/packages/user_control.h"
#include "riding/change_camera.h"
#include "riding/fitness_station.h"
#include "tests/riding/riding_test_world.h"

namespace velmaro::testing {
namespace {

// The primary template has no body, so a station type added to Stations without its own
// specialization here does not compile.
template <class Station>
struct Expected;
template <>
struct Expected<FitnessRun> {
  static constexpr const char* begin = "run";
  static constexpr const char* flag = "Run";
  static vec3 spot() { return {-1.191f, 0.2616f, 15.393f}; }
};
template <>
struct Expected<FitnessWalk> {
  static constexpr const char* begin = "walk";
  static constexpr const char* flag = "Walk";
  static vec3 spot() { return {-8.005f, 0.2616f, 15.393f}; }
};

// Members are built in the order they are declared. t has to stay first because the references
// below come from calls on it, and each object must come before the components added to it.
template <class Station>
struct Treadmill : ::testing::Test {
  using Want = Expected<Station>;
  RidingWorld t;
  Object& station_object = t.make("Treadmill");
  Station& station = t.add<Station>(station_object);
  Object& button1 = t.make("button1");
  Object& button2 = t.make("button2");
  Object& floor = t.make("Floor");
  Object& player = t.make_tagged("Character", "Player");
  Animator& animator = t.add<Animator>(player);
  UserControl& control = t.add<UserControl>(player);
  Object& ball = t.make_tagged("Ball", "Toy");

  Treadmill() {
    station.button1 = &button1;
    station.button2 = &button2;
    station.player = &player;
    // The spot is in world space: a parent offset must not shift it.
    floor.set_position({100, 5, -20});
    // The character starts near (101, 5, -19) in the world. If the running spot were written as a
    // local position, it would end up at (98.809, 5.2616, -4.607) and expect_running would fail.
    player.set_parent(&floor, false);
    player.set_local_position({1, 0, 1});
    player.set_local_rotation(rotation_from_euler({0, 30, 0}));
    t.frames();
  }
  // A failed ASSERT returns from this helper only; the test that called it goes on.
  void begin() { ASSERT_TRUE(t.world.call_operation(station, Want::begin)); }
  void stop() { ASSERT_TRUE(t.world.call_operation(station, "stop")); }

  void expect_running() {
    EXPECT_TRUE(animator.get_bool(Want::flag));
    const vec3 at = player.position();
    EXPECT_NEAR(at.x, Want::spot().x, 1e-4f);
    EXPECT_NEAR(at.y, Want::spot().y, 1e-4f);
    EXPECT_NEAR(at.z, Want::spot().z, 1e-4f);
    const vec3 facing = player.euler_angles();
    EXPECT_NEAR(facing.y, 180.0f, 1e-3f);
    // An angle of zero may come back as a hair under 360. Adding 180 and wrapping moves the
    // comparison away from that seam: 359.9999 becomes 179.9999, and 0 becomes 180.
    EXPECT_NEAR(std::fmod(facing.x + 180.0f, 360.0f), 180.0f, 1e-3f);
    EXPECT_NEAR(std::fmod(facing.z + 180.0f, 360.0f), 180.0f, 1e-3f);
    EXPECT_TRUE(button2.active_self());
    EXPECT_FALSE(button1.active_self());
    EXPECT_FALSE(control.enabled());
  }
};

using Stations = ::testing::Types<FitnessRun, FitnessWalk>;
TYPED_TEST_SUITE(Treadmill, Stations);

TYPED_TEST(Treadmill, StartButtonShowsForThePlayerAndAnyLeaveHidesIt) {
  EXPECT_FALSE(this->button1.active_self());
  EXPECT_FALSE(this->button2.active_self());
  this->t.enter(this->station_object, this->ball);
  EXPECT_FALSE(this->button1.active_self());
  this->t.enter(this->station_object, this->player);
  EXPECT_TRUE(this->button1.active_self());
  // Entering looks at the tag but leaving does not: the ball hides the button although the player
  // is still inside.
  this->t.leave(this->station_object, this->ball);
  EXPECT_FALSE(this->button1.active_self());
}

TYPED_TEST(Treadmill, BeginningTwicePlacesAgainAndOneStopUndoesIt) {
  this->t.enter(this->station_object, this->player);
  this->begin();
  this->expect_running();
  // Moving the character away shows that the second begin places it anew. One stop is then enough,
  // so begins are not counted.
  this->player.set_position({4, 4, 4});
  this->begin();
  this->expect_running();
  this->stop();
  EXPECT_FALSE(this->animator.get_bool(TestFixture::Want::flag));
  EXPECT_TRUE(this->control.enabled());
}

TYPED_TEST(Treadmill, StopLeavesTheCharacterInPlaceAndTheStartButtonHidden) {
  this->t.enter(this->station_object, this->player);
  this->begin();
  this->t.frames();
  this->stop();
  EXPECT_FALSE(this->animator.get_bool(TestFixture::Want::flag));
  EXPECT_FALSE(this->button2.active_self());
  EXPECT_FALSE(this->button1.active_self());
  EXPECT_TRUE(this->control.enabled());
  EXPECT_NEAR(this->player.position().x, TestFixture::Want::spot().x, 1e-4f);
  // Another frame does not bring the start button back, though the character never left. It takes
  // a new enter.
  this->t.frames();
  EXPECT_FALSE(this->button1.active_self());
  this->t.enter(this->station_object, this->player);
  EXPECT_TRUE(this->button1.active_self());
}

TYPED_TEST(Treadmill, WithoutAStopButtonTheCharacterIsPlacedButKeepsControl) {
  this->station.button2 = nullptr;
  this->t.enter(this->station_object, this->player);
  LogCapture log;
  // The begin runs inside a hook, and the missing stop button ends it with one logged error. The
  // flag and the placement come before that point; hiding button1 and switching control off come
  // after it, so neither happens.
  this->t.world.run_hook(this->station, "button", [&] { this->begin(); });
  EXPECT_TRUE(this->animator.get_bool(TestFixture::Want::flag));
  EXPECT_NEAR(this->player.position().z, TestFixture::Want::spot().z, 1e-4f);
  EXPECT_TRUE(this->button1.active_self());
  EXPECT_TRUE(this->control.enabled());
  EXPECT_EQ(log.messages("error").size(), 1u);
}

TEST(TreadmillAndCamera, TheRidingCameraModeAppliesWhileAStationRuns) {
  RidingWorld t;
  Object& player = t.make_tagged("Character", "Player");
  t.add<Animator>(player);
  t.add<UserControl>(player);
  Object& camera = t.make("Camera");
  auto& follow = t.add<FollowCamera>(camera);
  auto& change = t.add<ChangeCamera>(camera);
  follow.target = &player;
  change.jump = &t.make("jump");
  change.horsepanel = &t.make("horsepanel");
  change.Player = &player;
  auto& station = t.add<FitnessRun>(t.make("Treadmill"));
  station.button1 = &t.make("button1");
  station.button2 = &t.make("button2");
  station.player = &player;
  t.frames();
  EXPECT_EQ(follow.distance, 2.75f);
  // Running the station switches UserControl off, and ChangeCamera picks that up in the next
  // frame, so a frame has to run between each operation and its check.
  t.world.call_operation(station, "run");
  t.frames();
  EXPECT_EQ(follow.distance, 3.5f);
  EXPECT_TRUE(change.horsepanel->active_self());
  t.world.call_operation(station, "stop");
  t.frames();
  EXPECT_EQ(follow.distance, 2.75f);
}

}  // namespace
}  // namespace velmaro::testing
