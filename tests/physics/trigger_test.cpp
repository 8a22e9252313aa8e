/*
 * Checks which trigger events a physics world reports as bodies enter, stay in and leave a trigger
 * volume. Each test builds a world, adds a volume and a mover, sets poses or velocities, steps the
 * world and then reads the events of that one step. The events are read after every step, since
 * each step's list is judged by itself. Parameterised suites vary the body kind, the exact shapes,
 * jumps in position and the layers, and two single tests cover a child collider and a sleeping
 * body.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "tests/physics/physics_test_support.h"

namespace velmaro::physics {
namespace {

using testing::body;
using testing::collider;
using testing::count;
using testing::moving_sphere;
using testing::trigger_box;
using testing::weightless;

// Seconds per step. The crossing test derives its velocity from this, so the dynamic mover covers
// the same distance per step as the kinematic one.
constexpr float kStep = 0.02f;
constexpr UserId kVolume = 100;
constexpr UserId kMover = 1;

// The phase the volume reports for the mover this step, if any; the mover's side must agree.
std::optional<TriggerPhase> phase_between(const PhysicsWorld& world, UserId volume, UserId mover) {
  std::optional<TriggerPhase> phase;
  // Goes through all three phases instead of stopping at the first match, so that an enter and a
  // stay reported in the same step fail the test.
  for (TriggerPhase candidate : {TriggerPhase::enter, TriggerPhase::stay, TriggerPhase::leave}) {
    int from_volume = count(world.trigger_events(), candidate, volume, mover);
    EXPECT_EQ(from_volume, count(world.trigger_events(), candidate, mover, volume));
    if (from_volume > 0) {
      EXPECT_FALSE(phase.has_value()) << "two phases in one step";
      EXPECT_EQ(from_volume, 1);
      phase = candidate;
    }
  }
  return phase;
}

// Turning phases into words makes a failure readable and lets the teleport table hold plain
// strings. An empty optional becomes "none", meaning that the step reported nothing for the pair.
std::string name_of(std::optional<TriggerPhase> phase) {
  if (!phase) return "none";
  switch (*phase) {
    case TriggerPhase::enter:
      return "enter";
    case TriggerPhase::stay:
      return "stay";
    case TriggerPhase::leave:
      return "leave";
  }
  return "?";
}

class TriggerCrossing : public ::testing::TestWithParam<BodyKind> {};

// A sphere of radius 0.5 crosses a 2 x 2 x 2 volume in steps of 0.3: it overlaps while
// |x| < 1.5, and each step must report exactly what the shapes did at its start.
TEST_P(TriggerCrossing, EntersStaysEveryStepAndLeaves) {
  PhysicsWorld world(weightless());
  world.add_body(trigger_box({0, 0, 0}, {2, 2, 2}, kVolume));
  BodyKind kind = GetParam();
  BodyId mover = world.add_body(moving_sphere(kind, {-3.1f, 0, 0}, 0.5f, kMover));
  // 0.3 per step of 0.02 s is 15 units per second. Without gravity the dynamic sphere should keep
  // this speed, so it is set once, while the kinematic sphere is placed anew before each step.
  const glm::vec3 velocity(0.3f / kStep, 0.0f, 0.0f);
  if (kind == BodyKind::dynamic) world.set_linear_velocity(mover, velocity);

  bool was_inside = false;
  int stays = 0;
  for (int i = 0; i < 22; ++i) {
    // The positions stay clear of the limit at 1.5, where rounding could decide the result. Step 5
    // is at -1.6, step 6 at -1.3, step 15 at 1.4 and step 16 at 1.7.
    float x = -3.1f + 0.3f * static_cast<float>(i);
    if (kind == BodyKind::kinematic) world.set_pose(mover, {{x, 0, 0}, {1, 0, 0, 0}});
    // Stops the test if the mover is not where the formula puts it, because the expected phase is
    // worked out from x and would mean nothing.
    ASSERT_NEAR(world.pose(mover).position.x, x, 1e-3f);
    bool inside = std::abs(x) < 1.5f;
    std::optional<TriggerPhase> expected;
    if (inside) expected = was_inside ? TriggerPhase::stay : TriggerPhase::enter;
    // Runs after the line above and cannot clash with it, since one needs the sphere inside and
    // the other needs it outside. When neither applies, expected stays empty.
    if (!inside && was_inside) expected = TriggerPhase::leave;

    world.step(kStep);
    EXPECT_EQ(name_of(phase_between(world, kVolume, kMover)), name_of(expected)) << "at x = " << x;
    stays += expected == TriggerPhase::stay;
    was_inside = inside;
  }
  // Steps 6 to 15 are inside, which is ten steps: one enter and nine stays. The count guards
  // against a loop that never reached the volume and so compared "none" with "none" throughout.
  EXPECT_EQ(stays, 9);
}

INSTANTIATE_TEST_SUITE_P(Bodies, TriggerCrossing,
                         ::testing::Values(BodyKind::kinematic, BodyKind::dynamic));

struct NearMiss {
  const char* name;
  ColliderShape shape;
  glm::quat rotation;
  glm::vec3 position;
  bool overlaps;
};

void PrintTo(const NearMiss& c, std::ostream* out) {
  *out << c.name;
}

class TriggerExactShapes : public ::testing::TestWithParam<NearMiss> {};

// Every miss below sits where the bounding boxes of the two shapes overlap.
TEST_P(TriggerExactShapes, EnterOnlyWhenTheShapesOverlap) {
  const NearMiss& c = GetParam();
  PhysicsWorld world(weightless());
  world.add_body(trigger_box({0, 0, 0}, {2, 2, 2}, kVolume));
  BodyDesc desc = body(BodyKind::kinematic, c.position, {collider(c.shape, kMover)});
  desc.pose.rotation = c.rotation;
  world.add_body(desc);

  world.step(kStep);
  EXPECT_EQ(count(world.trigger_events(), TriggerPhase::enter, kVolume, kMover),
            c.overlaps ? 1 : 0);
  // Nothing has moved, so an overlap must now read as stay. A miss must leave the list wholly
  // empty, which also rules out a leave for an enter that was never reported.
  world.step(kStep);
  EXPECT_EQ(count(world.trigger_events(), TriggerPhase::stay, kVolume, kMover), c.overlaps ? 1 : 0);
  if (!c.overlaps) {
    EXPECT_TRUE(world.trigger_events().empty());
  }
}

// GLM's constructor takes w first, so this is the identity rotation.
const glm::quat kUpright(1, 0, 0, 0);
const glm::quat kTurnedEighth = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));

INSTANTIATE_TEST_SUITE_P(
    Shapes, TriggerExactShapes,
    ::testing::Values(
        NearMiss{"sphere_off_corner", SphereShape{0.5f}, kUpright, {1.35f, 1.35f, 1.35f}, false},
        NearMiss{"sphere_on_corner", SphereShape{0.5f}, kUpright, {1.25f, 1.25f, 1.25f}, true},
        NearMiss{"capsule_off_edge", CapsuleShape{0.5f, 3.0f}, kUpright, {1.4f, 0, 1.4f}, false},
        NearMiss{"capsule_on_edge", CapsuleShape{0.5f, 3.0f}, kUpright, {1.3f, 0, 1.3f}, true},
        NearMiss{"turned_box_off_edge", BoxShape{{1, 1, 1}}, kTurnedEighth, {1.5f, 0, 1.5f}, false},
        NearMiss{"turned_box_on_edge", BoxShape{{1, 1, 1}}, kTurnedEighth, {1.3f, 0, 1.3f}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The two lists run in parallel, one entry per step. The test loops over the phases and indexes
// the poses with the same number, so there must be at least as many pose entries as phases.
struct Teleports {
  const char* name;
  std::vector<std::vector<float>> poses_before_each_step;  // x positions, set in order
  std::vector<const char*> phases;                         // what each step reports
};

void PrintTo(const Teleports& c, std::ostream* out) {
  *out << c.name;
}

class TriggerTeleport : public ::testing::TestWithParam<Teleports> {};

// A thin volume, 0.2 wide across x. Once the sphere is through it, 0.02 clear of its far side,
// the bounding boxes still overlap, and a contact point kept from an earlier step, taken on
// the side the sphere came from, would still read as overlapping: a leave a step late.
TEST_P(TriggerTeleport, IsSeenAtTheNextStepAndOnlyThere) {
  PhysicsWorld world(weightless());
  world.add_body(trigger_box({0, 0, 0}, {0.2f, 4, 4}, kVolume));
  BodyId mover = world.add_body(moving_sphere(BodyKind::kinematic, {-5, 0, 0}, 0.5f, kMover));
  const Teleports& c = GetParam();
  for (std::size_t i = 0; i < c.phases.size(); ++i) {
    // Several positions in one entry are set with no step between them, so just the last one may
    // show in the events.
    for (float x : c.poses_before_each_step[i]) world.set_pose(mover, {{x, 0, 0}, kUpright});
    world.step(kStep);
    EXPECT_EQ(name_of(phase_between(world, kVolume, kMover)), c.phases[i]) << "step " << i;
  }
}

// The volume reaches 0.1 to each side and the sphere has radius 0.5, so they overlap while |x| <
// 0.6. The slow pass therefore enters at -0.58, still stays at 0.52 and leaves at 0.62. With {5,
// 0} the sphere is back before the step, so the step reports a stay, not a leave and a new enter.
INSTANTIATE_TEST_SUITE_P(
    Moves, TriggerTeleport,
    ::testing::Values(
        Teleports{"into_then_out", {{0}, {5}, {5}}, {"enter", "leave", "none"}},
        Teleports{"slowly_through",
                  {{-0.58f},
                   {-0.48f},
                   {-0.38f},
                   {-0.28f},
                   {-0.18f},
                   {-0.08f},
                   {0.02f},
                   {0.12f},
                   {0.22f},
                   {0.32f},
                   {0.42f},
                   {0.52f},
                   {0.62f},
                   {0.62f}},
                  {"enter", "stay", "stay", "stay", "stay", "stay", "stay", "stay", "stay", "stay",
                   "stay", "stay", "leave", "none"}},
        Teleports{"in_and_back_out_between_steps", {{0, -5}, {-5}}, {"none", "none"}},
        Teleports{"out_and_back_in_between_steps", {{0}, {5, 0}, {0}}, {"enter", "stay", "stay"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The collider of a child object sits on its parent's body at the child's local pose and
// reports the child's id and layer; the parent's own collider, far from the volume, reports
// nothing.
TEST(Trigger, ChildColliderReportsAsTheChildWithItsLayer) {
  constexpr UserId kParent = 1;
  constexpr UserId kChild = 2;
  PhysicsWorld world(weightless());
  world.add_body(trigger_box({0, 0, -5}, {2, 2, 2}, kVolume, 7));

  ColliderDesc child = collider(SphereShape{0.5f}, kChild, false, 5);
  // The local position and the collider's own centre add up to x = 5, which the quarter turn takes
  // to z = -5, the middle of the volume.
  child.local_pose.position = {4, 0, 0};
  child.center = {1, 0, 0};
  BodyDesc desc =
      body(BodyKind::kinematic, {0, 0, 0}, {collider(SphereShape{0.5f}, kParent), child});
  // A quarter turn about y takes the child's +x offset to world -z, into the volume.
  desc.pose.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  world.add_body(desc);

  world.step(kStep);
  // Exactly two events, one for each side, shows that the parent's collider added none. The
  // assertion also protects the indexing below, which relies on the child's event coming before
  // the volume's.
  ASSERT_EQ(world.trigger_events().size(), 2u);
  const TriggerEvent& from_volume = world.trigger_events()[1];
  const TriggerEvent& from_child = world.trigger_events()[0];
  EXPECT_EQ(from_child.self, kChild);
  EXPECT_EQ(from_child.other, kVolume);
  EXPECT_EQ(from_child.self_layer, 5);
  EXPECT_EQ(from_child.other_layer, 7);
  EXPECT_EQ(from_volume.self, kVolume);
  EXPECT_EQ(from_volume.other, kChild);
  EXPECT_EQ(from_volume.self_layer, 7);
  EXPECT_EQ(from_volume.other_layer, 5);
}

// Bullet puts a resting dynamic body to sleep after two seconds; its contacts with the volume
// it rests in must go on being found.
TEST(Trigger, DynamicBodyAsleepInsideAVolumeKeepsStaying) {
  // Uses the shipped gravity, since a weightless body would not rest on the floor. The floor's top
  // is at 0 and the sphere of radius 0.5 starts at height 0.5, so it touches the floor from the
  // start and does not have to fall.
  PhysicsWorld world(load_physics_config(testing::shipped_config_path()));
  world.add_body(body(BodyKind::fixed, {0, -0.5f, 0}, {collider(BoxShape{{10, 1, 10}}, 50)}));
  world.add_body(trigger_box({0, 1, 0}, {4, 2, 4}, kVolume));
  world.add_body(moving_sphere(BodyKind::dynamic, {0, 0.5f, 0}, 0.5f, kMover));
  world.step(kStep);
  ASSERT_EQ(count(world.trigger_events(), TriggerPhase::enter, kVolume, kMover), 1);
  int stays = 0;
  // 200 steps are 4 seconds, twice the time the body needs to fall asleep, so about half of the
  // stays must come from a sleeping body.
  for (int i = 0; i < 200; ++i) {
    world.step(kStep);
    stays += count(world.trigger_events(), TriggerPhase::stay, kVolume, kMover);
  }
  EXPECT_EQ(stays, 200);
}

struct Meeting {
  const char* name;
  BodyKind volume_kind;
  BodyKind other_kind;
  bool other_is_trigger;
  Layer other_layer;
  bool reported;
};

void PrintTo(const Meeting& c, std::ostream* out) {
  *out << c.name;
}

class TriggerMeeting : public ::testing::TestWithParam<Meeting> {};

// The sphere starts well inside the volume, so the shapes overlap in every case and just the body
// kinds and layers decide the result. The volume is on layer 3, which ignores layer 4. Both sides
// are counted, because an event sent to one side alone would be wrong too.
TEST_P(TriggerMeeting, FollowsBodyKindsAndTheLayerMatrix) {
  const Meeting& c = GetParam();
  PhysicsConfig config = weightless();
  config.layers.ignore(3, 4);
  PhysicsWorld world(config);
  world.add_body(body(c.volume_kind, {0, 0, 0}, {collider(BoxShape{{2, 2, 2}}, kVolume, true, 3)},
                      c.volume_kind == BodyKind::dynamic ? 1.0f : 0.0f));
  world.add_body(body(c.other_kind, {0.5f, 0, 0},
                      {collider(SphereShape{0.5f}, kMover, c.other_is_trigger, c.other_layer)},
                      c.other_kind == BodyKind::dynamic ? 1.0f : 0.0f));
  world.step(kStep);
  EXPECT_EQ(count(world.trigger_events(), TriggerPhase::enter, kVolume, kMover),
            c.reported ? 1 : 0);
  EXPECT_EQ(count(world.trigger_events(), TriggerPhase::enter, kMover, kVolume),
            c.reported ? 1 : 0);
}

// Two fixed bodies are the one combination of kinds here that reports nothing. The two cases on
// layer 4 repeat combinations that do report on layer 0, so their silence comes from the layer
// matrix.
INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerMeeting,
    ::testing::Values(
        Meeting{"static_meets_kinematic", BodyKind::fixed, BodyKind::kinematic, false, 0, true},
        Meeting{"static_meets_dynamic", BodyKind::fixed, BodyKind::dynamic, false, 0, true},
        Meeting{"kinematic_meets_static", BodyKind::kinematic, BodyKind::fixed, false, 0, true},
        Meeting{"dynamic_meets_static", BodyKind::dynamic, BodyKind::fixed, false, 0, true},
        Meeting{"two_triggers_meet", BodyKind::kinematic, BodyKind::kinematic, true, 0, true},
        Meeting{"static_never_meets_static", BodyKind::fixed, BodyKind::fixed, false, 0, false},
        Meeting{"ignored_layers_never_meet", BodyKind::fixed, BodyKind::kinematic, false, 4, false},
        Meeting{"ignored_layers_with_dynamic", BodyKind::fixed, BodyKind::dynamic, false, 4,
                false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmaro::physics
