#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/ui_pointer.h"
#include "platform/packages/animator.h"
#include "platform/packages/horse_controller.h"
#include "platform/packages/user_control.h"
#include "tests/play/play_game.h"

namespace velmaro::testing {
namespace {

using ::testing::ElementsAre;

// Halfway between the hand object and its first child, so the hand must have at least one child.
vec3 midpoint_of(const Object& hand) {
  return (hand.position() + hand.child(0).position()) * 0.5f;
}

// In the city: the horse put on the avenue facing north, mounted, ridden on with run held.
TEST(RidingInTheCity, TheHorseGoesThroughEveryGaitWithItsStatesStridesAndRootMotion) {
  PlayGame play("riding-gaits", "City", true);
  play.place("Horse", {959.5f, 20.0f, 975.0f}, 0.0f);
  auto& horse = play.object("Horse").get<HorseController>();
  auto& animator = play.object("Horse").get<Animator>();
  ASSERT_TRUE(play.game.world().call_operation(horse, "mount"));
  play.hold({"w", "shift"});

  std::vector<std::string> states;
  std::set<std::string> followed;  // states in which the strides were on the rider's hands
  bool root_motion_off_while_moving = true;
  // 240 frames are 4 seconds, in which the horse must get from standing to a full gallop.
  for (int i = 0; i < 240; ++i) {
    play.game.run_frame();
    const std::string state = animator.current_state(0).name;
    // Only changes are recorded: Idle, Idle, Walk becomes Idle, Walk. Falling back to an earlier
    // gait would add an entry and break the exact sequence expected below.
    if (states.empty() || states.back() != state) states.push_back(state);
    // Standing is left out because root motion is on in Idle, as the end of this test checks.
    if (state == "Idle") continue;
    root_motion_off_while_moving = root_motion_off_while_moving && !animator.root_motion;
    const Object& left = play.object("HorseStrideLeft");
    const Object& right = play.object("HorseStrideRight");
    // Both strides must match in the same frame, and one such frame is enough to count the state.
    if (glm::distance(left.position(), midpoint_of(play.object("PlayerLeftHand"))) < 1e-3f &&
        glm::distance(right.position(), midpoint_of(play.object("PlayerRightHand"))) < 1e-3f)
      followed.insert(state);
  }
  EXPECT_THAT(states, ElementsAre("Idle", "Walk", "Trot", "Canter", "Gallop"));
  EXPECT_EQ(followed, (std::set<std::string>{"Walk", "Trot", "Canter", "Gallop"}));
  EXPECT_TRUE(root_motion_off_while_moving);
  const HorseTuning tuning = play.horse();
  // North is +z, so galloping straight ahead shows up as positive z velocity.
  EXPECT_NEAR(play.object("Horse").velocity().z, tuning.gallop_speed, 0.05f * tuning.gallop_speed);
  EXPECT_NEAR(animator.get_float("Speed"), tuning.gallop_speed, 0.05f * tuning.gallop_speed);

  play.release({"w", "shift"});
  play.seconds(3.0f);
  EXPECT_EQ(animator.current_state(0).name, "Idle");
  EXPECT_TRUE(animator.root_motion);
}

TEST(RidingInTheCity, GettingOffPutsTheRiderStandingOnTheGroundBesideTheHorse) {
  PlayGame play("riding-dismount", "City", true);
  play.place("Horse", {959.5f, 20.0f, 975.0f}, 0.0f);
  auto& horse = play.object("Horse").get<HorseController>();
  ASSERT_TRUE(play.game.world().call_operation(horse, "mount"));
  play.hold({"w"});
  play.seconds(2.0f);
  play.release({"w"});
  // The horse needs time to come to rest, so that the distance to the rider measured later is the
  // dismount offset and not further travel.
  play.seconds(2.0f);
  const Object& rider = play.object("Player");
  EXPECT_GT(rider.position().y, 21.0f);  // in the saddle
  ASSERT_TRUE(play.game.world().call_operation(horse, "dismount"));
  play.seconds(1.0f);
  const Object& horse_object = play.object("Horse");
  // The rider must no longer hang from another object, or the horse would carry it along.
  EXPECT_EQ(rider.parent(), nullptr);
  EXPECT_NEAR(rider.position().y, 20.0f, 0.01f);
  EXPECT_TRUE(rider.get<CharacterBody>().grounded());
  EXPECT_NEAR(planar_distance(rider.position(), horse_object.position()),
              glm::length(play.horse().dismount_offset), 0.05f);
  EXPECT_NEAR(rider.euler_angles().x, 0.0f, 1e-3f);  // upright
  EXPECT_NEAR(rider.euler_angles().z, 0.0f, 1e-3f);
  EXPECT_TRUE(rider.get<UserControl>().enabled());
  play.hold({"w"});  // and walks on from there
  play.seconds(1.0f);
  EXPECT_GT(planar_distance(rider.position(), horse_object.position()), 2.0f);
}

// The Ride button shows beside the horse on foot and only then: on the horse the rider is
// still in the horse's volume, but its place is Get off's.
TEST(RidingInTheCity, RideShowsBesideTheHorseOnFootAndGetOffInTheSaddle) {
  PlayGame play("riding-prompts", "City", true);
  play.place("Horse", {959.5f, 20.0f, 975.0f}, 0.0f);
  Object& player = play.object("Player");
  const auto shown = [&](const char* name) { return play.object(name).active(); };
  player.set_position({961.0f, player.position().y, 975.0f});
  play.seconds(0.5f);
  ASSERT_TRUE(shown("MountButton"));
  EXPECT_FALSE(shown("DismountButton"));

  ASSERT_EQ(press_buttons(play.game.world(), play.object("MountButton")), 1);
  play.seconds(0.5f);
  EXPECT_FALSE(shown("MountButton"));
  EXPECT_FALSE(shown("JumpButton"));
  EXPECT_TRUE(shown("DismountButton"));

  ASSERT_EQ(press_buttons(play.game.world(), play.object("DismountButton")), 1);
  play.seconds(0.5f);
  EXPECT_FALSE(shown("DismountButton"));
  EXPECT_TRUE(shown("JumpButton"));
  player.set_position({961.0f, player.position().y, 975.0f});
  play.seconds(0.5f);
  EXPECT_TRUE(shown("MountButton"));
}

// Gathering speed to a gallop and slowing to a stand, the horse walks before it trots, and
// every frame its gait is the one whose speed is nearest its own, up as down.
TEST(RidingInTheYard, TheGaitFollowsTheSpeedBothWaysAndTheWalkLasts) {
  PlayGame play("riding-gait-label");
  play.place("Horse", {-27, 0, -27}, 90);  // along the yard's south side, clear of the block
  auto& horse = play.object("Horse").get<HorseController>();
  const HorseTuning tuning = play.horse();
  horse.tuning = tuning;
  ASSERT_TRUE(play.game.world().call_operation(horse, "mount"));
  const float speeds[] = {0.0f, tuning.walk_speed, tuning.trot_speed, tuning.canter_speed,
                          tuning.gallop_speed};
  const auto nearest = [&](float speed) {
    int best = 1;
    for (int gait = 2; gait <= 4; ++gait)
      if (std::abs(speed - speeds[gait]) < std::abs(speed - speeds[best])) best = gait;
    return speed < 0.1f ? HorseGait::stand : static_cast<HorseGait>(best);
  };
  int walking_frames = 0;
  const auto ride = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      play.game.run_frame();
      const vec3 v = play.object("Horse").velocity();
      const float speed = std::hypot(v.x, v.z);
      EXPECT_EQ(horse.gait(), nearest(speed)) << speed;
      if (horse.gait() == HorseGait::walk) ++walking_frames;
    }
  };
  play.hold({"w", "shift"});
  ride(240);
  EXPECT_GT(walking_frames, 30);  // half a second at least
  play.release({"w", "shift"});
  ride(180);
  EXPECT_EQ(horse.gait(), HorseGait::stand);
}

// Forward alone trots on; held with walk, the horse keeps to a walk.
TEST(RidingInTheYard, WalkHeldWithForwardKeepsTheHorseAtAWalk) {
  PlayGame play("riding-walk");
  play.place("Horse", {-27, 0, -27}, 90);
  auto& horse = play.object("Horse").get<HorseController>();
  const HorseTuning tuning = play.horse();
  horse.tuning = tuning;
  ASSERT_TRUE(play.game.world().call_operation(horse, "mount"));
  play.hold({"w", "ctrl"});
  play.seconds(3.0f);
  EXPECT_EQ(horse.gait(), HorseGait::walk);
  EXPECT_NEAR(glm::length(play.object("Horse").velocity()), tuning.walk_speed, 0.05f);
  play.release({"ctrl"});
  play.seconds(3.0f);
  EXPECT_EQ(horse.gait(), HorseGait::trot);
}

TEST(RidingInTheYard, TheHorseIsStoppedByAWall) {
  PlayGame play("riding-wall");
  play.place("Horse", {15, 0, 0}, 270);  // facing the block's east face at x 5
  auto& horse = play.object("Horse").get<HorseController>();
  // The tuning is set from the project's settings before mounting, so the ride uses the configured
  // speeds.
  horse.tuning = play.horse();
  ASSERT_TRUE(play.game.world().call_operation(horse, "mount"));
  play.hold({"w", "shift"});
  play.seconds(4.0f);
  const Object& horse_object = play.object("Horse");
  // The horse's origin stays 0.7 from the face at x 5, so from x 15 it covers 9.3 units.
  EXPECT_NEAR(horse_object.position().x, 5.0f + 0.7f, 0.05f);
  // The keys are still held here: the gait has to follow the actual movement, not the input.
  EXPECT_EQ(horse.gait(), HorseGait::stand);
  EXPECT_NEAR(horse_object.position().y, 0.0f, 0.01f);
}

}  // namespace
}  // namespace velmaro::testing
