/*
 * Checks what happens to trigger contacts and body ids when bodies are removed, switched off or
 * moved between steps, and which calls and descriptions the world refuses. Changes made between
 * steps show up as events only after the next step, and each step replaces the previous list, so
 * tests read events right after stepping. A fixture starts with a mover already inside a volume,
 * so its tests begin from an established contact. The refusal tests match on message text, and the
 * table at the end feeds one bad description at a time to add_body.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "tests/physics/physics_test_support.h"

namespace velmaro::physics {
namespace {

using testing::body;
using testing::collider;
using testing::count;
using ::testing::HasSubstr;
using testing::moving_sphere;
using testing::trigger_box;
using testing::weightless;

constexpr float kStep = 0.02f;
constexpr UserId kVolume = 100;
constexpr UserId kMover = 1;

// Starts each test with a kinematic sphere at the centre of a trigger box and the enter event
// already reported, so later events come from what the test itself does.
class BodyInsideVolume : public ::testing::Test {
 protected:
  void SetUp() override {
    volume = world.add_body(trigger_box({0, 0, 0}, {2, 2, 2}, kVolume));
    mover = world.add_body(moving_sphere(BodyKind::kinematic, {0, 0, 0}, 0.5f, kMover));
    world.step(kStep);
    // An assertion rather than an expectation: if the contact never began, the test body is
    // skipped instead of failing on misleading leave counts.
    ASSERT_EQ(count(world.trigger_events(), TriggerPhase::enter, kVolume, kMover), 1);
  }

  // Counts a phase from the volume's side and requires the same count from the mover's side,
  // because a contact is reported once to each. The result is therefore contacts, not events.
  int phases(TriggerPhase phase) {
    int from_volume = count(world.trigger_events(), phase, kVolume, kMover);
    EXPECT_EQ(from_volume, count(world.trigger_events(), phase, kMover, kVolume));
    return from_volume;
  }

  PhysicsWorld world{weightless()};
  BodyId volume;
  BodyId mover;
};

TEST_F(BodyInsideVolume, RemovedBodyLeavesAtTheNextStepWithItsIdsThenNothing) {
  world.remove_body(mover);
  // The id is gone at once, although the leave event waits for the next step and still carries
  // both user ids.
  EXPECT_FALSE(world.contains(mover));
  world.step(kStep);
  EXPECT_EQ(phases(TriggerPhase::leave), 1);
  // One leave seen by the volume and one by the mover, with nothing else mixed in.
  EXPECT_EQ(world.trigger_events().size(), 2u);
  world.step(kStep);
  EXPECT_TRUE(world.trigger_events().empty());
}

TEST_F(BodyInsideVolume, RemovedVolumeReportsTheLeaveToo) {
  world.remove_body(volume);
  world.step(kStep);
  EXPECT_EQ(phases(TriggerPhase::leave), 1);
}

TEST_F(BodyInsideVolume, DeactivatedBodyLeavesAndEntersAgainWhenActive) {
  world.set_active(mover, false);
  EXPECT_FALSE(world.is_active(mover));
  world.step(kStep);
  EXPECT_EQ(phases(TriggerPhase::leave), 1);
  // The leave is reported once; a body that stays inactive adds nothing on later steps.
  world.step(kStep);
  EXPECT_TRUE(world.trigger_events().empty());
  world.set_active(mover, true);
  world.step(kStep);
  EXPECT_EQ(phases(TriggerPhase::enter), 1);
}

// Leaving and coming back between two steps still ends the old contact and starts a new one,
// so the owner sees the deactivation it asked for.
TEST_F(BodyInsideVolume, DeactivatedAndActivatedBetweenStepsLeavesAndEnters) {
  world.set_active(mover, false);
  world.set_active(mover, true);
  world.step(kStep);
  EXPECT_EQ(phases(TriggerPhase::leave), 1);
  EXPECT_EQ(phases(TriggerPhase::enter), 1);
  EXPECT_EQ(phases(TriggerPhase::stay), 0);
  // The new contact is the last word, so an "inside" flag kept from the events stays set.
  const auto& events = world.trigger_events();
  // Searches from the back, so the match is the latest event the volume received about the mover.
  const auto last_for_volume = std::find_if(events.rbegin(), events.rend(), [](const auto& e) {
    return e.self == kVolume && e.other == kMover;
  });
  ASSERT_NE(last_for_volume, events.rend());
  EXPECT_EQ(last_for_volume->phase, TriggerPhase::enter);
}

TEST_F(BodyInsideVolume, PoseSetWhileInactiveIsWhereItComesBack) {
  world.set_active(mover, false);
  // At x = 5 the sphere reaches back only to 4.5, well clear of the box around the origin. An
  // enter would mean the body came back at its old place.
  world.set_pose(mover, {{5, 0, 0}, {1, 0, 0, 0}});
  world.set_active(mover, true);
  world.step(kStep);
  EXPECT_EQ(phases(TriggerPhase::leave), 1);
  EXPECT_EQ(phases(TriggerPhase::enter), 0);
}

// Same calls, same events in the same order, sorted by self and then other.
TEST(BodyLifecycle, EventsAreSortedAndRepeatable) {
  auto run = [] {
    PhysicsWorld world(weightless());
    // Ids are added out of order so that sorted events cannot be a by-product of insertion order.
    // The movers get 31, 11 and 21.
    for (UserId id : {30, 10, 20}) {
      world.add_body(trigger_box({0, 0, 0}, {2, 2, 2}, id));
      world.add_body(moving_sphere(BodyKind::kinematic, {0.2f, 0, 0}, 0.5f, id + 1));
    }
    world.step(kStep);
    return world.trigger_events();
  };
  std::vector<TriggerEvent> first = run();
  // Three volumes times three movers is 9 contacts, each seen from both sides, giving 18.
  ASSERT_EQ(first.size(), 18u);  // each volume meets each mover; kinematic solids never meet
  EXPECT_TRUE(std::is_sorted(first.begin(), first.end(), [](const auto& x, const auto& y) {
    return std::pair(x.self, x.other) < std::pair(y.self, y.other);
  }));
  std::vector<TriggerEvent> second = run();
  // Must hold before the loop, which indexes both lists by the first one's size.
  ASSERT_EQ(second.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(second[i].self, first[i].self);
    EXPECT_EQ(second[i].other, first[i].other);
  }
}

TEST(BodyLifecycle, UnknownBodyIsRefusedByEveryCall) {
  PhysicsWorld world(weightless());
  // The first body in a new world is number 1, which is the number the messages below are matched
  // against.
  BodyId gone = world.add_body(trigger_box({0, 0, 0}, {1, 1, 1}, 1));
  world.remove_body(gone);
  // Takes a callable rather than a result, because the matcher itself has to make the call to
  // catch what it throws.
  auto refused = [](auto call) {
    EXPECT_THAT(call, ::testing::ThrowsMessage<PhysicsError>(HasSubstr("no body 1")));
  };
  refused([&] { world.remove_body(gone); });
  refused([&] { world.set_pose(gone, {}); });
  refused([&] { world.pose(gone); });
  refused([&] { world.set_active(gone, true); });
  refused([&] { world.is_active(gone); });
  refused([&] { world.linear_velocity(gone); });
  refused([&] { world.set_linear_velocity(gone, {}); });
}

TEST(BodyLifecycle, BadCallsAreRefusedWithTheReason) {
  PhysicsWorld world(weightless());
  BodyId kinematic = world.add_body(moving_sphere(BodyKind::kinematic, {0, 0, 0}, 1, 1));
  BodyId dynamic = world.add_body(moving_sphere(BodyKind::dynamic, {5, 0, 0}, 1, 2));
  // NaN compares false with everything, so a plain check such as dt <= 0 would let it through; it
  // is tried both as a velocity and as a time step.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_THAT(
      [&] {
        world.set_linear_velocity(kinematic, {1, 0, 0});
      },
      ::testing::ThrowsMessage<PhysicsError>(HasSubstr("is not dynamic")));
  EXPECT_THAT(
      [&] {
        world.set_linear_velocity(dynamic, {nan, 0, 0});
      },
      ::testing::ThrowsMessage<PhysicsError>(HasSubstr("velocity must be finite")));
  EXPECT_THAT(
      [&] {
        // A quaternion of length zero has no direction to normalise, so it cannot stand for a
        // rotation.
        world.set_pose(kinematic, {{0, 0, 0}, {0, 0, 0, 0}});
      },
      ::testing::ThrowsMessage<PhysicsError>(HasSubstr("set_pose: body 1: rotation")));
  for (float dt : {0.0f, -0.02f, nan}) {
    EXPECT_THAT([&] { world.step(dt); },
                ::testing::ThrowsMessage<PhysicsError>(HasSubstr("time step must be positive")));
  }
}

// One description that add_body must refuse, with the part of the message that identifies the
// reason.
struct BadBody {
  const char* name;
  BodyDesc desc;
  const char* message;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name; otherwise it would
// dump the raw bytes of the struct.
void PrintTo(const BadBody& c, std::ostream* out) {
  *out << c.name;
}

// A fixed body with one solid collider, so the shape or layer passed in is the only thing that
// varies. User id 7 differs from the collider index 0, so a message that mixes them up is noticed.
BodyDesc with_collider(ColliderShape shape, Layer layer = 0) {
  return body(BodyKind::fixed, {0, 0, 0}, {collider(shape, 7, false, layer)});
}

class AddBodyRejects : public ::testing::TestWithParam<BadBody> {};

TEST_P(AddBodyRejects, WithTheFieldAndTheColliderNamed) {
  PhysicsWorld world(weightless());
  EXPECT_THAT([&] { world.add_body(GetParam().desc); },
              ::testing::ThrowsMessage<PhysicsError>(HasSubstr(GetParam().message)));
  // A refused description must leave no partly added body behind.
  EXPECT_EQ(world.body_count(), 0u);
}

// Changes only the kind of a valid fixed body, which needs no mass, so the missing mass is what
// gets refused.
BodyDesc dynamic_without_mass() {
  BodyDesc desc = with_collider(SphereShape{1});
  desc.kind = BodyKind::dynamic;
  return desc;
}

BodyDesc with_position(glm::vec3 position) {
  BodyDesc desc = with_collider(SphereShape{1});
  desc.pose.position = position;
  return desc;
}

// The layer case uses 32, the first value past the highest allowed layer 31. The lambda turns each
// case name into a test name, so names must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, AddBodyRejects,
    ::testing::Values(
        BadBody{"flat_box", with_collider(BoxShape{{1, 0, 1}}),
                "collider 0 (user id 7): box size must be positive"},
        BadBody{"negative_radius", with_collider(SphereShape{-1}),
                "sphere radius must be positive"},
        BadBody{"capsule_without_radius", with_collider(CapsuleShape{0, 2}),
                "capsule radius must be positive"},
        BadBody{"capsule_negative_height", with_collider(CapsuleShape{1, -2}),
                "capsule height must be finite and not negative"},
        BadBody{"layer_out_of_range", with_collider(SphereShape{1}, 32),
                "layer must be from 0 to 31, got 32"},
        BadBody{"no_collider", body(BodyKind::fixed, {0, 0, 0}, {}), "at least one collider"},
        BadBody{"dynamic_without_mass", dynamic_without_mass(), "positive, finite mass"},
        BadBody{"position_not_finite",
                with_position({0, std::numeric_limits<float>::infinity(), 0}),
                "add_body: pose: position must be finite"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmaro::physics
