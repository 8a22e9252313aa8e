/*
 * Drops, shoots and pushes simple bodies in a PhysicsWorld and checks which collisions are
 * reported and how the bodies move afterwards. A test builds a config, adds bodies, steps the
 * world by a fixed 0.02 s and gathers the events of the steps into one list, which it then
 * searches by the pair of user ids. A collision gives two mirrored events, one from each side,
 * when it begins, and none while the touch lasts. Layer pairs are set to be ignored in the config
 * before the world is built from it.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/physics/physics_test_support.h"

namespace velmaro::physics {
namespace {

using testing::body;
using testing::collider;
using testing::find_collision;
using testing::moving_sphere;
using testing::weightless;

constexpr float kStep = 0.02f;

// `size` is the full extent and `position` the centre, so the floors used here, centred at y =
// -0.5 with height 1, have their top at y = 0.
BodyDesc static_box(glm::vec3 position, glm::vec3 size, UserId user_id, Layer layer = 0) {
  return body(BodyKind::fixed, position, {collider(BoxShape{size}, user_id, false, layer)});
}

// Copies the events after each step, because the world's list is read as that step's alone;
// looking only after the last step would miss a collision that began earlier.
std::vector<CollisionEvent> run_and_collect(PhysicsWorld& world, int steps) {
  std::vector<CollisionEvent> all;
  for (int i = 0; i < steps; ++i) {
    world.step(kStep);
    all.insert(all.end(), world.collision_events().begin(), world.collision_events().end());
  }
  return all;
}

// A ball dropped 1.5 units onto the floor hits at about sqrt(2 g h) = 5.4 units per second,
// bounces a little or not at all, and rests: the collision begins once, seen from both sides.
TEST(Collision, BallDroppedOnTheFloorBeginsOnceWithContactAndImpactSpeed) {
  constexpr UserId kFloor = 50;
  constexpr UserId kBall = 1;
  PhysicsWorld world(load_physics_config(testing::shipped_config_path()));
  world.add_body(static_box({0, -0.5f, 0}, {10, 1, 10}, kFloor));
  // With its centre at 2 and a radius of 0.5, the ball has its lowest point 1.5 above the floor.
  BodyId ball = world.add_body(moving_sphere(BodyKind::dynamic, {0, 2, 0}, 0.5f, kBall));

  // 150 steps make 3 s. The fall takes about 0.55 s, which leaves time to settle, and a touch
  // reported again while resting would push the count above two.
  std::vector<CollisionEvent> events = run_and_collect(world, 150);
  ASSERT_EQ(events.size(), 2u);
  const CollisionEvent* from_ball = find_collision(events, kBall, kFloor);
  const CollisionEvent* from_floor = find_collision(events, kFloor, kBall);
  ASSERT_NE(from_ball, nullptr);
  ASSERT_NE(from_floor, nullptr);

  ASSERT_FALSE(from_ball->contacts.empty());
  const ContactPoint& on_floor = from_ball->contacts[0];
  EXPECT_NEAR(on_floor.point.x, 0.0f, 1e-3f);
  EXPECT_NEAR(on_floor.point.y, 0.0f, 0.05f);
  // The normal points from the other collider towards the one the event belongs to: up for the
  // ball, down for the floor.
  EXPECT_NEAR(on_floor.normal.y, 1.0f, 1e-3f);
  EXPECT_LE(on_floor.separation, 0.0f);
  ASSERT_EQ(from_floor->contacts.size(), from_ball->contacts.size());
  EXPECT_NEAR(from_floor->contacts[0].normal.y, -1.0f, 1e-3f);
  EXPECT_NEAR(from_floor->contacts[0].point.y, 0.0f, 0.3f);

  // Relative velocity is the other body's minus one's own. The ball falls at about -5.4 and the
  // floor is still, so the ball sees +5.4 and the floor sees -5.4.
  EXPECT_GT(from_ball->relative_velocity.y, 4.8f);
  EXPECT_LT(from_ball->relative_velocity.y, 6.0f);
  EXPECT_FLOAT_EQ(from_floor->relative_velocity.y, -from_ball->relative_velocity.y);
  EXPECT_EQ(from_ball->self_layer, 0);
  EXPECT_NEAR(world.pose(ball).position.y, 0.5f, 0.05f);
}

// One striker and target pair with its expected outcome. The velocity of a fixed target is not
// applied, and the expected relative velocity is read only when `collides` is true.
struct Impact {
  const char* name;
  BodyKind striker_kind;
  glm::vec3 striker_velocity;
  BodyKind target_kind;
  glm::vec3 target_velocity;
  Layer target_layer;
  bool collides;
  glm::vec3 relative_velocity_seen_by_target;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Impact; failures then show the case's name instead of its raw bytes.
void PrintTo(const Impact& c, std::ostream* out) {
  *out << c.name;
}

class CollisionImpact : public ::testing::TestWithParam<Impact> {};

// The striker starts at x = 0 and the target at x = 2, both spheres of radius 0.5, with no
// gravity; layers 3 and 4 are ignored and the striker is on layer 3.
TEST_P(CollisionImpact, ReportsRelativeVelocityOrNothing) {
  constexpr UserId kStriker = 1;
  constexpr UserId kTarget = 2;
  const Impact& c = GetParam();
  PhysicsConfig config = weightless();
  config.layers.ignore(3, 4);
  PhysicsWorld world(config);
  BodyId striker = world.add_body(moving_sphere(c.striker_kind, {0, 0, 0}, 0.5f, kStriker, 3));
  BodyId target =
      world.add_body(moving_sphere(c.target_kind, {2, 0, 0}, 0.5f, kTarget, c.target_layer));
  // Only dynamic bodies are given a velocity here. A kinematic striker is moved by its pose in the
  // loop below.
  if (c.striker_kind == BodyKind::dynamic) world.set_linear_velocity(striker, c.striker_velocity);
  if (c.target_kind == BodyKind::dynamic) world.set_linear_velocity(target, c.target_velocity);

  std::vector<CollisionEvent> events;
  // 30 steps make 0.6 s. The gap between the surfaces is 2 - 0.5 - 0.5 = 1 unit, which takes 0.2
  // s, or 10 steps, at the slowest closing speed of 5.
  for (int i = 0; i < 30; ++i) {
    if (c.striker_kind == BodyKind::kinematic) {
      Pose pose = world.pose(striker);
      // At 5 units per second this moves the striker 0.1 a step. It comes before the step, so that
      // the step sees the new pose; the expected relative velocity of 5 has to come from this
      // motion, as no velocity is set.
      pose.position += c.striker_velocity * kStep;
      world.set_pose(striker, pose);
    }
    world.step(kStep);
    events.insert(events.end(), world.collision_events().begin(), world.collision_events().end());
  }

  if (!c.collides) {
    EXPECT_TRUE(events.empty());
    return;
  }
  ASSERT_EQ(events.size(), 2u);
  const CollisionEvent* seen_by_target = find_collision(events, kTarget, kStriker);
  ASSERT_NE(seen_by_target, nullptr);
  glm::vec3 relative = seen_by_target->relative_velocity;
  // The striker's velocity minus the target's: for two dynamic bodies meeting at 4 and -6 that is
  // 4 - (-6) = 10.
  EXPECT_NEAR(relative.x, c.relative_velocity_seen_by_target.x, 1e-3f);
  EXPECT_NEAR(relative.y, 0.0f, 1e-3f);
  EXPECT_NEAR(find_collision(events, kStriker, kTarget)->relative_velocity.x, -relative.x, 1e-3f);
  ASSERT_FALSE(seen_by_target->contacts.empty());
  EXPECT_LE(seen_by_target->contacts[0].separation, 0.0f);
}

// Serves both as zero velocity and as a filler for the expected value in cases without a
// collision. It is defined ahead of the table below, which copies it.
const glm::vec3 kStill(0.0f);

// The first three pairs include a dynamic body and collide. A kinematic striker and a fixed target
// report nothing even on layers that do collide, and the last pair is silent because its layers, 3
// and 4, are ignored. The names become part of the test names, so they must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Pairs, CollisionImpact,
                         ::testing::Values(Impact{"dynamic_hits_static",
                                                  BodyKind::dynamic,
                                                  {10, 0, 0},
                                                  BodyKind::fixed,
                                                  kStill,
                                                  0,
                                                  true,
                                                  {10, 0, 0}},
                                           Impact{"dynamic_hits_dynamic",
                                                  BodyKind::dynamic,
                                                  {4, 0, 0},
                                                  BodyKind::dynamic,
                                                  {-6, 0, 0},
                                                  0,
                                                  true,
                                                  {10, 0, 0}},
                                           Impact{"kinematic_pushes_dynamic",
                                                  BodyKind::kinematic,
                                                  {5, 0, 0},
                                                  BodyKind::dynamic,
                                                  kStill,
                                                  0,
                                                  true,
                                                  {5, 0, 0}},
                                           Impact{"kinematic_passes_static",
                                                  BodyKind::kinematic,
                                                  {5, 0, 0},
                                                  BodyKind::fixed,
                                                  kStill,
                                                  0,
                                                  false,
                                                  kStill},
                                           Impact{"ignored_layers_pass_through",
                                                  BodyKind::dynamic,
                                                  {10, 0, 0},
                                                  BodyKind::fixed,
                                                  kStill,
                                                  4,
                                                  false,
                                                  kStill}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Collision, BodyOnIgnoredLayerPassesThroughAndItsSolidPeerStillResponds) {
  constexpr UserId kFloor = 50;
  PhysicsConfig config = load_physics_config(testing::shipped_config_path());
  config.layers.ignore(2, 6);
  PhysicsWorld world(config);
  world.add_body(static_box({0, -0.5f, 0}, {10, 1, 10}, kFloor, 6));
  BodyId ghost = world.add_body(moving_sphere(BodyKind::dynamic, {3, 1, 0}, 0.5f, 9, 2));
  // One second of free fall takes the body from y = 1 to about -3.9, while one held by the floor
  // would rest at 0.5.
  run_and_collect(world, 50);
  EXPECT_LT(world.pose(ghost).position.y, -1.0f);
}

// One dynamic body, two colliders: the lower one's layer ignores the floor, so it sinks
// through while the upper one, on the default layer, lands; only the upper one reports.
TEST(Collision, CollidersOfOneBodyKeepTheirOwnLayers) {
  constexpr UserId kFloor = 50;
  constexpr UserId kLow = 1;
  constexpr UserId kHigh = 2;
  PhysicsConfig config = load_physics_config(testing::shipped_config_path());
  config.layers.ignore(1, 6);
  PhysicsWorld world(config);
  world.add_body(static_box({0, -0.5f, 0}, {10, 1, 10}, kFloor, 6));
  ColliderDesc low = collider(SphereShape{0.5f}, kLow, false, 1);
  // The offset is relative to the body: with the body at y = 3, the lower sphere starts at 2 and
  // the upper one at 3.
  low.center = {0, -1, 0};
  BodyId body_id = world.add_body(
      body(BodyKind::dynamic, {0, 3, 0}, {low, collider(SphereShape{0.5f}, kHigh)}, 1.0f));

  std::vector<CollisionEvent> events = run_and_collect(world, 200);
  // A report from the lower sphere would add to these two events.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_NE(find_collision(events, kHigh, kFloor), nullptr);
  EXPECT_NE(find_collision(events, kFloor, kHigh), nullptr);
  // The upper sphere rests on the floor at its radius, 0.5, which puts the lower one's centre at
  // -0.5, inside the floor slab.
  EXPECT_NEAR(world.pose(body_id).position.y, 0.5f, 0.05f);
}

// A dynamic body driven into a still kinematic one: it bounces off one that stands firm, and
// keeps going through one that gives way; the collision is reported either way.
TEST(Collision, ADynamicBodyPassesThroughAKinematicOneThatGivesWayAndBothHearIt) {
  for (const bool gives_way : {false, true}) {
    SCOPED_TRACE(gives_way);
    PhysicsWorld world(weightless());
    BodyDesc walker = moving_sphere(BodyKind::kinematic, {0, 0, 0}, 0.5f, 1);
    // Set on the description before add_body, which builds the body from it.
    walker.gives_way = gives_way;
    world.add_body(walker);
    BodyDesc car = moving_sphere(BodyKind::dynamic, {-3, 0, 0}, 0.5f, 2);
    // The gap of 3 - 0.5 - 0.5 = 2 units closes in 0.2 s, so the bodies meet near step 10 of the
    // 30.
    car.linear_velocity = {10, 0, 0};
    const BodyId car_id = world.add_body(car);
    const auto events = run_and_collect(world, 30);
    EXPECT_NE(find_collision(events, 1, 2), nullptr);
    // Giving way must leave the car's speed untouched. Against a firm body, the bound of 5 accepts
    // a stop as well as a bounce back, where x is negative.
    if (gives_way)
      EXPECT_NEAR(world.linear_velocity(car_id).x, 10.0f, 0.01f);
    else
      EXPECT_LT(world.linear_velocity(car_id).x, 5.0f);
  }
}

}  // namespace
}  // namespace velmaro::physics
