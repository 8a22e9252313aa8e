#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "platform/packages/user_control.h"
#include "platform/packages/world_edge.h"
#include "tests/play/play_game.h"

namespace velmaro::testing {
namespace {

// The yard's block stands at the origin, 10 × 10; the capsule's radius is 0.3.
TEST(OnFoot, WalkingIntoEachWallOfABuildingStopsAtItsFace) {
  struct Side {
    const char* name;
    vec3 start;
    float yaw;  // facing the block
  };
  const Side sides[] = {{"south", {0, 0, -12}, 0},
                        {"north", {0, 0, 12}, 180},
                        {"west", {-12, 0, 0}, 90},
                        {"east", {12, 0, 0}, 270}};
  PlayGame play("on-foot-walls");
  for (const Side& side : sides) {
    SCOPED_TRACE(side.name);
    play.place("Player", side.start, side.yaw);
    play.hold({"w"});
    play.seconds(6.0f);  // 12 units of walking for 7 to the face
    play.release({"w"});
    play.seconds(0.2f);
    const vec3 at = play.object("Player").position();
    // Slowing to a stand against the face, the controller's sweep ends within its few
    // centimetres of skin.
    EXPECT_NEAR(std::max(std::abs(at.x), std::abs(at.z)), 5.0f + 0.3f, 0.05f);
    EXPECT_NEAR(std::min(std::abs(at.x), std::abs(at.z)), 0.0f, 0.02f);
    EXPECT_NEAR(at.y, 0.0f, 0.01f);
  }
}

TEST(OnFoot, WalksAndRunsAtTheConfiguredSpeedsAndJumpsToTheConfiguredHeight) {
  PlayGame play("on-foot-speeds");
  const OnFootTuning tuning = play.on_foot();
  struct Pace {
    std::initializer_list<const char*> keys;
    float speed;
  };
  for (const Pace& pace :
       {Pace{{"s"}, tuning.walk_speed}, Pace{{"down", "shift"}, tuning.run_speed}}) {
    play.place("Player", {0, 0, -12}, 0);
    play.hold(pace.keys);
    play.seconds(0.25f + pace.speed / tuning.acceleration);  // up to speed
    const vec3 from = play.object("Player").position();
    play.seconds(2.0f);
    const vec3 to = play.object("Player").position();
    play.release(pace.keys);
    EXPECT_NEAR(planar_distance(from, to) / 2.0f, pace.speed, 0.02f * pace.speed);
    EXPECT_LT(to.z, from.z);  // back, away from the block: in its own frame, s walks south
  }

  play.place("Player", {0, 0, -12}, 0);
  play.game.input().press_next_frame("space");
  float top = 0.0f;
  for (int i = 0; i < 90; ++i) {
    play.game.run_frame();
    top = std::max(top, play.object("Player").position().y);
  }
  EXPECT_NEAR(top, tuning.jump_height, 0.1f * tuning.jump_height);
  EXPECT_NEAR(play.object("Player").position().y, 0.0f, 0.01f);
  EXPECT_TRUE(play.object("Player").get<CharacterBody>().grounded());
}

// Setting off and stopping take the configured acceleration and deceleration, walking and
// running alike, not one frame.
TEST(OnFoot, SettingOffAndStoppingEaseInAndOut) {
  PlayGame play("on-foot-easing");
  const OnFootTuning tuning = play.on_foot();
  struct Pace {
    std::initializer_list<const char*> keys;
    float speed;
  };
  for (const Pace& pace :
       {Pace{{"s"}, tuning.walk_speed}, Pace{{"s", "shift"}, tuning.run_speed}}) {
    SCOPED_TRACE(pace.speed);
    play.place("Player", {0, 0, -12}, 0);
    const auto speed = [&] {
      const vec3 v = play.object("Player").velocity();
      return std::hypot(v.x, v.z);
    };
    play.hold(pace.keys);
    play.game.run_frames(2);
    EXPECT_LT(speed(), 0.5f * pace.speed);
    play.seconds(pace.speed / tuning.acceleration + 0.2f);
    EXPECT_NEAR(speed(), pace.speed, 0.02f * pace.speed);
    play.release(pace.keys);
    play.game.run_frames(2);
    EXPECT_GT(speed(), 0.5f * pace.speed);
    play.seconds(pace.speed / tuning.deceleration + 0.2f);
    EXPECT_LT(speed(), 0.01f);
  }
}

TEST(OnFoot, TheJumpButtonJumpsOnlyFromTheGround) {
  PlayGame play("on-foot-jump-button");
  auto& control = play.object("Player").get<UserControl>();
  play.game.world().call_operation(control, "jump");
  play.seconds(0.2f);
  const float rising = play.object("Player").position().y;
  EXPECT_GT(rising, 0.3f);
  play.game.world().call_operation(control, "jump");  // in the air: nothing more
  play.seconds(2.0f);
  EXPECT_NEAR(play.object("Player").position().y, 0.0f, 0.01f);
}

TEST(WorldEdgeTest, WhatWalksOffTheMapIsPutBackWhereItLastStood) {
  PlayGame play("world-edge");
  play.place("Player", {0, 0, 26}, 0);
  play.hold({"w", "shift"});
  play.seconds(3.0f);  // off the yard's far edge at z 30, falling
  play.release({"w", "shift"});
  play.seconds(4.0f);
  const vec3 at = play.object("Player").position();
  EXPECT_GT(play.object("Edge").get<WorldEdge>().returns(), 0);
  EXPECT_NEAR(at.y, 0.0f, 0.01f);
  // The return must be near the edge and not at the start, z 26. The upper bound is the edge at 30
  // plus the capsule's radius, 0.3.
  EXPECT_GT(at.z, 28.0f);
  EXPECT_LE(at.z, 30.3f);
  EXPECT_TRUE(play.object("Player").get<CharacterBody>().grounded());
}

}  // namespace
}  // namespace velmaro::testing
