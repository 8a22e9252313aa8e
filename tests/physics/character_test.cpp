/*
 * Checks how a walking character moves: falling, walking, jumping, stopping at walls, climbing
 * steps, passing through what should not block it, and being teleported. Most tests let a capsule
 * settle on flat ground, set a walk velocity or jump, run for a given time and compare the pose
 * with simple arithmetic. Walk velocity persists until it is changed, while a jump is a single
 * request that counts only on the ground. The last test covers bodies that may not be characters.
 */
#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/physics/physics_test_support.h"

namespace velmaro::physics::testing {
namespace {

// Fifty steps make one second.
constexpr float kStep = 0.02f;
constexpr float kRadius = 0.3f;

PhysicsConfig earth() {
  PhysicsConfig config;
  config.gravity = {0.0f, -9.81f, 0.0f};
  return config;
}

// A standing capsule 1.8 tall whose origin is at its feet, like the player.
BodyDesc character_at(glm::vec3 feet, UserId id = 1, Layer layer = 0) {
  ColliderDesc capsule = collider(CapsuleShape{kRadius, 1.8f, Axis::y}, id, false, layer);
  // Half the height of 1.8, which lifts the capsule so its lowest point is at the body origin. A
  // reported y of 0 therefore means the feet are on the ground.
  capsule.center = {0.0f, 0.9f, 0.0f};
  BodyDesc desc = body(BodyKind::kinematic, feet, {capsule});
  // Having this description is what makes the body a character; a kinematic capsule alone would
  // not be one.
  desc.character = CharacterDesc{};
  return desc;
}

BodyDesc solid_box(glm::vec3 center, glm::vec3 size, UserId id, Layer layer = 0) {
  return body(BodyKind::fixed, center, {collider(BoxShape{size}, id, false, layer)});
}

// Flat ground whose top is at y = 0.
struct Ground : ::testing::Test {
  PhysicsWorld world{earth()};
  Ground() { world.add_body(solid_box({0, -0.5f, 0}, {200, 1, 200}, 100)); }
  void run(float seconds) {
    // Rounded because the float quotient can fall just under a whole number, and truncating it
    // would lose a step: 0.5 / 0.02 must give 25.
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kStep)); ++i) world.step(kStep);
  }
  // The default start is 0.3 above the ground, a fall of about 0.25 seconds, so half a second is
  // enough to land before the test begins.
  BodyId stand(glm::vec3 feet = {0, 0.3f, 0}) {
    BodyId id = world.add_body(character_at(feet));
    run(0.5f);
    return id;
  }
};

TEST_F(Ground, ACharacterFallsOntoTheGroundAndStandsThere) {
  BodyId player = world.add_body(character_at({0, 2, 0}));
  run(2.0f);
  EXPECT_NEAR(world.pose(player).position.y, 0.0f, 0.005f);
  EXPECT_TRUE(world.character_state(player).on_ground);
  EXPECT_NEAR(world.character_state(player).velocity.y, 0.0f, 1e-3f);
}

TEST_F(Ground, WalksAtTheVelocityItIsGivenAndStopsWhenItIsTakenAway) {
  BodyId player = stand();
  world.set_character_walk(player, {0, 5, 2});  // the vertical part plays no part
  run(5.0f);
  // 2 units per second for 5 seconds.
  EXPECT_NEAR(world.pose(player).position.z, 10.0f, 0.1f);
  EXPECT_NEAR(world.pose(player).position.y, 0.0f, 0.05f);
  EXPECT_NEAR(world.character_state(player).velocity.z, 2.0f, 0.05f);
  world.set_character_walk(player, {0, 0, 0});
  run(0.5f);
  const float stopped = world.pose(player).position.z;
  run(1.0f);
  // Exact equality is meant: after half a second to stop, even a tiny drift fails.
  EXPECT_EQ(world.pose(player).position.z, stopped);
}

TEST_F(Ground, AJumpRisesToTheHeightItsSpeedGivesAndOnlyFromTheGround) {
  BodyId player = stand();
  const float height = 1.1f;
  // Speed from v = sqrt(2 g h), here about 4.65, which rises to 1.1 and lands after about 0.95
  // seconds. The 100 steps cover 2 seconds, so the landing is included.
  world.character_jump(player, std::sqrt(2.0f * 9.81f * height));
  float top = 0.0f;
  bool left_ground = false;
  for (int i = 0; i < 100; ++i) {
    world.step(kStep);
    top = std::max(top, world.pose(player).position.y);
    left_ground = left_ground || !world.character_state(player).on_ground;
    // Step 10 is about 0.2 seconds in, while still rising. If this jump were obeyed, or kept until
    // landing, the top would go far above 1.1, since a speed of 20 reaches about 20 units.
    if (i == 10) world.character_jump(player, 20.0f);  // in the air: dropped
  }
  EXPECT_TRUE(left_ground);
  EXPECT_NEAR(top, height, 0.1f * height);
  EXPECT_NEAR(world.pose(player).position.y, 0.0f, 0.05f);
}

// Walking into a wall from each side stops the capsule at the wall's face.
struct WallCase {
  const char* name;
  glm::vec3 direction;
};

class WallFaces : public Ground, public ::testing::WithParamInterface<WallCase> {};

TEST_P(WallFaces, WalkingIntoAWallStopsAtItsFace) {
  const glm::vec3 d = GetParam().direction;
  // A wall 4 thick whose near face is 3 from the start, across the way.
  const glm::vec3 size = d.x != 0.0f ? glm::vec3(4, 3, 10) : glm::vec3(10, 3, 4);
  // The centre is 5 away and half the thickness is 2, so the near face is at 3. Raising it by 1.5
  // stands the wall of height 3 on the ground.
  world.add_body(solid_box(d * 5.0f + glm::vec3(0, 1.5f, 0), size, 200));
  BodyId player = stand();
  world.set_character_walk(player, d * 5.0f);
  // Unhindered, the walk would cover 15 units, so the capsule spends most of this time pressed
  // against the wall.
  run(3.0f);
  const float reached = glm::dot(world.pose(player).position, d);
  // The origin is on the capsule's axis, so it stops one radius short of the face, at 2.7.
  EXPECT_NEAR(reached, 3.0f - kRadius, 0.01f) << GetParam().name;
  EXPECT_NEAR(world.pose(player).position.y, 0.0f, 0.005f);
}

INSTANTIATE_TEST_SUITE_P(EachSide, WallFaces,
                         ::testing::Values(WallCase{"east", {1, 0, 0}},
                                           WallCase{"west", {-1, 0, 0}},
                                           WallCase{"north", {0, 0, 1}},
                                           WallCase{"south", {0, 0, -1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Ground, ClimbsAStepNoHigherThanItsStepHeightAndIsStoppedByAHigherOne) {
  world.add_body(solid_box({0, 0.1f, 3}, {4, 0.2f, 2}, 201));   // a kerb 0.2 high
  world.add_body(solid_box({10, 0.4f, 3}, {4, 0.8f, 2}, 202));  // a ledge 0.8 high
  BodyId low = world.add_body(character_at({0, 0.3f, 0}, 1));
  BodyId high = world.add_body(character_at({10, 0.3f, 0}, 2));
  run(0.5f);
  world.set_character_walk(low, {0, 0, 2});
  world.set_character_walk(high, {0, 0, 2});
  // At 2 units per second this is 3.2 units. Both obstacles run from z = 2 to z = 4, so the low
  // walker is on top of the kerb at the end, while the high one is held at 1.7.
  run(1.6f);
  EXPECT_NEAR(world.pose(low).position.y, 0.2f, 0.05f);
  EXPECT_GT(world.pose(low).position.z, 2.5f);
  EXPECT_NEAR(world.pose(high).position.z, 2.0f - kRadius, 0.06f);
}

TEST_F(Ground, PassesThroughTriggersIgnoredLayersAndBodiesThatLetCharactersThrough) {
  PhysicsConfig config = earth();
  config.layers.ignore(3, 8);
  // A world of its own, because the fixture's world was built without the ignored layer pair.
  PhysicsWorld open{config};
  open.add_body(solid_box({0, -0.5f, 0}, {200, 1, 200}, 100));
  open.add_body(trigger_box({0, 1, 2}, {4, 2, 0.5f}, 300));
  open.add_body(solid_box({0, 1, 4}, {4, 2, 0.5f}, 301, 3));  // on a layer the player ignores
  BodyDesc rider = solid_box({0, 1, 6}, {4, 2, 0.5f}, 302);
  rider.kind = BodyKind::kinematic;
  // Same kind of solid box as the others, but kinematic and told not to block, so this flag is
  // what lets the player pass.
  rider.blocks_characters = false;
  open.add_body(rider);
  BodyId player = open.add_body(character_at({0, 0.3f, 0}, 1, 8));
  open.set_character_walk(player, {0, 0, 4});
  bool entered = false;
  for (int i = 0; i < 150; ++i) {
    open.step(kStep);
    // Events last for one step, so the enter has to be caught inside the loop and remembered.
    entered = entered || count(open.trigger_events(), TriggerPhase::enter, 300, 1) == 1;
  }
  // 150 steps at 4 units per second is 12 units, beyond the last box at z = 6; being held by any
  // of them would leave the player well short of 10.
  EXPECT_GT(open.pose(player).position.z, 10.0f);
  EXPECT_TRUE(entered);
}

TEST_F(Ground, SettingThePoseIsATeleportThatStandsStillButTurningIsNot) {
  BodyId player = stand();
  world.set_character_walk(player, {1, 0, 0});
  world.character_jump(player, 5.0f);
  // A jump at 5 is about 0.8 up after 0.2 seconds and still climbing at about 3 units per second.
  run(0.2f);
  const float rising = world.pose(player).position.y;
  ASSERT_GT(rising, 0.3f);
  Pose turned = world.pose(player);
  turned.rotation = glm::angleAxis(1.0f, glm::vec3(0, 1, 0));
  // The same position with a new rotation must keep the vertical speed, so the next step still
  // gains height.
  world.set_pose(player, turned);
  world.step(kStep);
  EXPECT_GT(world.pose(player).position.y, rising);  // still rising
  world.set_pose(player, {{20, 5, 20}, turned.rotation});
  world.step(kStep);
  // Had the upward speed survived the move, the first step would end above 5; starting from rest,
  // gravity takes it below.
  EXPECT_LT(world.pose(player).position.y, 5.0f);
  // The walk is kept across the teleport: 1 unit per second for one step adds 0.02.
  EXPECT_NEAR(world.pose(player).position.x, 20.02f, 0.01f);  // walks on from there
}

TEST(CharacterBodies, AreRefusedWithoutAKinematicBodyOrACapsuleToWalkBy) {
  PhysicsWorld world{earth()};
  BodyDesc dynamic = character_at({0, 0, 0});
  dynamic.kind = BodyKind::dynamic;
  // Given a valid mass so that the body kind is the reason for the refusal.
  dynamic.mass = 1.0f;
  EXPECT_THAT([&] { world.add_body(dynamic); },
              ::testing::ThrowsMessage<PhysicsError>(::testing::HasSubstr("kinematic")));
  BodyDesc boxed = solid_box({0, 0, 0}, {1, 1, 1}, 1);
  boxed.kind = BodyKind::kinematic;
  boxed.character = CharacterDesc{};
  EXPECT_THAT([&] { world.add_body(boxed); },
              ::testing::ThrowsMessage<PhysicsError>(::testing::HasSubstr("capsule or a sphere")));
  // A valid body that is not a character, so walking is refused when called rather than when the
  // body is added.
  BodyId plain = world.add_body(solid_box({0, 0, 0}, {1, 1, 1}, 2));
  EXPECT_THROW(world.set_character_walk(plain, {1, 0, 0}), PhysicsError);
}

}  // namespace
}  // namespace velmaro::physics::testing
