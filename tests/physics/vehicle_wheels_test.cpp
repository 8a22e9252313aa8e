/*
 * Checks vehicles on sprung wheels attached to a dynamic body: how they stand, drive, brake, steer
 * and roll, and what is refused. A fixture holds a world with gravity, a fixed ground whose top is
 * at height 0, and a car body of 1000 kg that starts above it. A test attaches the wheels first,
 * lets the car settle for a few seconds, gives it drive commands and then reads its state or pose.
 * The expected numbers follow from simple mechanics, with tolerances for the simulation.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "tests/physics/physics_test_support.h"

namespace velmaro::physics::testing {
namespace {

using ::testing::HasSubstr;

// The outer loop runs over z, so wheels 0 and 1 are the pair at z = 1.2 and wheels 2 and 3 the
// pair at -1.2. The steering test matches the wheel states to this list by index.
VehicleDesc four_wheels() {
  VehicleDesc desc;
  for (float z : {1.2f, -1.2f})
    for (float x : {-0.7f, 0.7f}) desc.wheels.push_back({{x, -0.4f, z}, z > 0, z < 0});
  return desc;
}

PhysicsConfig with_gravity() {
  PhysicsConfig config;
  config.gravity = {0, -9.81f, 0};
  return config;
}

// The world has to be declared before the two bodies, because their initialisers add them to it
// and members are initialised in the order of declaration.
struct Wheels : ::testing::Test {
  PhysicsWorld world{with_gravity()};
  BodyId ground =
      world.add_body(body(BodyKind::fixed, {0, -0.5f, 0}, {collider(BoxShape{{100, 1, 100}}, 1)}));
  BodyId car = world.add_body(
      body(BodyKind::dynamic, {0, 1.2f, 0}, {collider(BoxShape{{1.6f, 0.8f, 3.6f}}, 2)}, 1000));
  // Runs 50 steps for each second. The product is cut to a whole number, so 0.5 gives 25 steps.
  void seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 50); ++i) world.step(0.02f);
  }
};

TEST_F(Wheels, TheBodyStandsOnItsSpringsAndNotOnTriggersBelowIt) {
  // The volume's top is at 0.3. If the wheels stood on it instead of the ground, the car would
  // rest 0.3 higher and break the upper limit of 1.05.
  world.add_body(trigger_box({0, 0.2f, 0}, {10, 0.2f, 10}, 3));  // a volume the car stands in
  world.attach_vehicle(car, four_wheels());
  seconds(3);
  // 0.4 below the centre, 0.3 of spring and 0.35 of wheel, less what the weight compresses.
  const float height = world.pose(car).position.y;
  EXPECT_GT(height, 0.9f);
  EXPECT_LT(height, 1.05f);
  EXPECT_EQ(world.vehicle_state(car).wheels_on_ground, 4);
  EXPECT_NEAR(world.vehicle_state(car).forward_speed, 0.0f, 1e-3f);
}

TEST_F(Wheels, TheEngineDrivesAndTheBrakesStopWithTheForcesGiven) {
  world.attach_vehicle(car, four_wheels());
  seconds(2);
  world.drive_vehicle(car, {.engine_force = 3000});  // 3 m/s² on 1000 kg
  seconds(2);
  EXPECT_NEAR(world.vehicle_state(car).forward_speed, 6.0f, 0.3f);
  // The speed falls from 6 to 3 only if the engine force of the earlier command no longer acts.
  // After another second the car must still be at rest, so the brake may not push it backwards.
  world.drive_vehicle(car, {.brake_force = 6000});  // 6 m/s²: a second to stop
  seconds(0.5f);
  EXPECT_NEAR(world.vehicle_state(car).forward_speed, 3.0f, 0.3f);
  seconds(1);
  EXPECT_NEAR(world.vehicle_state(car).forward_speed, 0.0f, 0.05f);
}

// The angle a wheel has turned about its axle, in (-pi, pi]; `steering` is taken off first.
float spin_angle(const WheelPose& wheel, float steering) {
  // Undoing the steering from the left leaves a turn about the x axis alone, whose half angle is
  // the arctangent of x over w.
  const glm::quat spin = glm::angleAxis(-steering, glm::vec3(0, 1, 0)) * wheel.rotation;
  return 2.0f * std::atan2(spin.x, spin.w);
}

// Brings a difference of angles to the nearest equivalent within half a turn. Going from 3.1 to
// -3.1 gives -6.2, which becomes about 0.08. It holds as long as a wheel turns less than half a
// turn per step.
float wrapped(float radians) {
  return std::remainder(radians, 2.0f * glm::pi<float>());
}

TEST_F(Wheels, EachWheelStandsOnTheGroundOnItsSpringAndSteersAndRollsWithTheBody) {
  const VehicleDesc desc = four_wheels();
  world.attach_vehicle(car, desc);
  seconds(2);
  const auto on_the_ground = [&](const char* when) {
    const Pose body = world.pose(car);
    const VehicleState state = world.vehicle_state(car);
    for (const WheelPose& wheel : state.wheels) {
      EXPECT_TRUE(wheel.on_ground) << when;
      // The ground's top is at 0.
      EXPECT_NEAR((body.position + body.rotation * wheel.center).y, desc.wheel_radius, 2e-3f)
          << when;
    }
  };
  ASSERT_EQ(world.vehicle_state(car).wheels.size(), desc.wheels.size());
  on_the_ground("parked");

  // Rolling straight on, the wheels turn by the distance over their radius.
  world.drive_vehicle(car, {.engine_force = 3000});
  const glm::vec3 from = world.pose(car).position;
  float turned = 0.0f;
  float last = spin_angle(world.vehicle_state(car).wheels[0], 0.0f);
  // Adds up the small turns of each step. At 3 m/s² the car rolls about 1.5 m in this second, over
  // 4 radians for a wheel of 0.35, which a single difference between start and end could not tell
  // from a turn the other way.
  for (int i = 0; i < 50; ++i) {
    world.step(0.02f);
    const float now = spin_angle(world.vehicle_state(car).wheels[0], 0.0f);
    turned += wrapped(now - last);
    last = now;
  }
  const float rolled = glm::length(world.pose(car).position - from);
  EXPECT_GT(rolled, 1.0f);
  EXPECT_NEAR(turned, rolled / desc.wheel_radius, 0.05f * rolled / desc.wheel_radius);
  on_the_ground("rolling");

  // Steered, the front wheels' axles turn with the steering; the rear wheels' do not.
  const float steering = 0.3f;
  world.drive_vehicle(car, {.engine_force = 1000, .steering = steering});
  seconds(0.5f);
  const VehicleState state = world.vehicle_state(car);
  for (std::size_t i = 0; i < desc.wheels.size(); ++i) {
    const WheelPose& wheel = state.wheels[i];
    const float angle = desc.wheels[i].front ? steering : 0.0f;
    // Rolling spins the wheel about this axis and leaves its direction alone, so just the steering
    // shows. A turn by an angle about y takes +x to (cos, 0, -sin).
    const glm::vec3 axle = wheel.rotation * glm::vec3(1, 0, 0);
    EXPECT_NEAR(axle.x, std::cos(angle), 1e-3f) << i;
    EXPECT_NEAR(axle.z, -std::sin(angle), 1e-3f) << i;
  }
  on_the_ground("turning");
}

TEST_F(Wheels, OnlyADynamicBodyTakesWheelsAndABadDescriptionIsRefused) {
  EXPECT_THAT([&] { world.attach_vehicle(ground, four_wheels()); },
              ::testing::ThrowsMessage<PhysicsError>(HasSubstr("is not dynamic")));
  VehicleDesc none;
  EXPECT_THAT([&] { world.attach_vehicle(car, none); },
              ::testing::ThrowsMessage<PhysicsError>(HasSubstr("at least one wheel")));
  VehicleDesc flat = four_wheels();
  flat.wheel_radius = 0;
  EXPECT_THAT([&] { world.attach_vehicle(car, flat); },
              ::testing::ThrowsMessage<PhysicsError>(HasSubstr("wheel_radius must be positive")));
  // A refused attach must leave the body without a vehicle, so the calls below have to throw.
  EXPECT_FALSE(world.has_vehicle(car));
  EXPECT_THROW(world.drive_vehicle(car, {}), PhysicsError);
  EXPECT_THROW(world.vehicle_state(car), PhysicsError);
}

TEST_F(Wheels, AVehicleDeactivatedOrRemovedLeavesTheWorldWithItsBody) {
  world.attach_vehicle(car, four_wheels());
  seconds(1);
  world.set_active(car, false);
  seconds(0.5f);
  // The vehicle must come back with its body, without being attached again.
  world.set_active(car, true);
  seconds(1);
  EXPECT_EQ(world.vehicle_state(car).wheels_on_ground, 4);
  world.remove_body(car);
  // Steps on after the removal, so that a vehicle left behind without its body would be met by the
  // simulation.
  seconds(0.5f);
  EXPECT_FALSE(world.contains(car));
}

}  // namespace
}  // namespace velmaro::physics::testing
