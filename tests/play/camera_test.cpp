#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/packages/follow_camera.h"
#include "platform/packages/horse_controller.h"
#include "tests/play/play_game.h"

namespace velmaro::testing {
namespace {

FollowCamera& follow_camera(PlayGame& play) {
  return play.object("MainCamera").get<FollowCamera>();
}

// The camera looks along `yaw` (and a little down), so that it wants its place behind the
// target, against `yaw`.
void look_along(PlayGame& play, float yaw) {
  FollowCamera& camera = follow_camera(play);
  camera.orbit_yaw = yaw;
  camera.orbit_pitch = 10.0f;
}

// Its distance from the vertical line through `post` to the segment from `a` to `b`, across
// the ground.
float planar_clearance(vec3 post, vec3 a, vec3 b) {
  const glm::vec2 p{post.x, post.z}, s{a.x, a.z}, e{b.x, b.z};
  const glm::vec2 along = e - s;
  const float t = std::clamp(glm::dot(p - s, along) / glm::dot(along, along), 0.0f, 1.0f);
  return glm::length(p - (s + along * t));
}

// The player stands with a wall close behind; the camera, looking north, wants its place
// beyond the wall. Scenes and walls from scripts/make-scenes.
struct WallCase {
  const char* scene;
  vec3 player;   // where the player stands, in front of the wall
  float wall_z;  // the wall's face towards the player: the camera must stay north of it
};
const WallCase kWalls[] = {
    {"ToHome1", {4.0f, 0.3f, -0.5f}, -1.85f},      // the home's back wall
    {"City", {1038.65f, 20.2f, 908.2f}, 907.19f},  // the back of the home's building
};

class CameraAgainstAWall : public ::testing::TestWithParam<WallCase> {};

TEST_P(CameraAgainstAWall, EndsInFrontOfItAndEasesBackOutWhenTheWayClears) {
  const WallCase& wall = GetParam();
  PlayGame play(std::string("camera-wall-") + wall.scene, wall.scene, true);
  play.place("Player", wall.player, 180.0f);
  look_along(play, 0.0f);
  play.seconds(1.0f);
  const FollowCamera& camera = follow_camera(play);
  const float radius = play.camera().obstacle_radius;
  EXPECT_GE(play.object("MainCamera").position().z, wall.wall_z + radius - 0.01f);
  EXPECT_LT(camera.placed_distance(), camera.distance - 0.5f);

  play.object("Player").set_position(wall.player + vec3(0, 0, camera.distance + 1.0f));
  play.game.run_frames(2);
  EXPECT_LT(camera.placed_distance(), camera.distance - 0.1f);  // it eases out, not jumps
  play.seconds(2.0f);
  EXPECT_NEAR(camera.placed_distance(), camera.distance, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(HomeAndCity, CameraAgainstAWall, ::testing::ValuesIn(kWalls),
                         [](const auto& info) { return std::string(info.param.scene); });

// Mounted facing north, the horse walks on, turning right for a second: the camera comes
// round behind it.
TEST(HorseCamera, SwingsBehindTheHorseAfterATurn) {
  PlayGame play("camera-horse-turn", "City", true);
  play.place("Horse", {959.5f, 20.0f, 975.0f}, 0.0f);
  auto& horse = play.object("Horse").get<HorseController>();
  ASSERT_TRUE(play.game.world().call_operation(horse, "mount"));
  look_along(play, 0.0f);
  play.hold({"w", "d"});
  play.seconds(1.0f);
  play.release({"d"});
  play.seconds(2.0f);
  const float heading = play.object("Horse").euler_angles().y;
  ASSERT_GT(heading, 45.0f) << heading;
  EXPECT_NEAR(std::remainder(follow_camera(play).orbit_yaw - heading, 360.0f), 0.0f, 5.0f);
}

// Got off with the camera on the horse's far side: the camera frames the rider standing
// beside it, with the horse out of the way between them.
TEST(HorseCamera, AfterGettingOffTheHorseIsNotBetweenTheCameraAndThePlayer) {
  PlayGame play("camera-horse-dismount", "City", true);
  play.place("Horse", {959.5f, 20.0f, 975.0f}, 0.0f);
  auto& horse = play.object("Horse").get<HorseController>();
  ASSERT_TRUE(play.game.world().call_operation(horse, "mount"));
  play.seconds(0.5f);
  ASSERT_TRUE(play.game.world().call_operation(horse, "dismount"));
  look_along(play, 270.0f);  // from the horse's right, over it at the rider on its left
  play.seconds(1.0f);
  const FollowCamera& camera = follow_camera(play);
  const vec3 horse_at = play.object("Horse").position();
  EXPECT_GT(planar_clearance(horse_at, play.object("MainCamera").position(), camera.aim_point()),
            0.7f);  // the horse's body is a capsule of radius 0.7
}

}  // namespace
}  // namespace velmaro::testing
