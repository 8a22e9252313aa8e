#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/physics/physics_test_support.h"

namespace velmaro::physics::testing {
namespace {

using ::testing::HasSubstr;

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

struct Wheels : ::testing::Test {
  PhysicsWorld world{with_gravity()};
  BodyId ground =
      world.add_body(body(BodyKind::fixed, {0, -0.5f, 0}, {collider(BoxShape{{100, 1, 100}}, 1)}));
  BodyId car = world.add_body(
      body(BodyKind::dynamic, {0, 1.2f, 0}, {collider(BoxShape{{1.6f, 0.8f, 3.6f}}, 2)}, 1000));
  void seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 50); ++i) world.step(0.02f);
  }
};

TEST_F(Wheels, TheBodyStandsOnItsSpringsAndNotOnTriggersBelowIt) {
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
  world.drive_vehicle(car, {.brake_force = 6000});  // 6 m/s²: a second to stop
  seconds(0.5f);
  EXPECT_NEAR(world.vehicle_state(car).forward_speed, 3.0f, 0.3f);
  seconds(1);
  EXPECT_NEAR(world.vehicle_state(car).forward_speed, 0.0f, 0.05f);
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
  EXPECT_FALSE(world.has_vehicle(car));
  EXPECT_THROW(world.drive_vehicle(car, {}), PhysicsError);
  EXPECT_THROW(world.vehicle_state(car), PhysicsError);
}

TEST_F(Wheels, AVehicleDeactivatedOrRemovedLeavesTheWorldWithItsBody) {
  world.attach_vehicle(car, four_wheels());
  seconds(1);
  world.set_active(car, false);
  seconds(0.5f);
  world.set_active(car, true);
  seconds(1);
  EXPECT_EQ(world.vehicle_state(car).wheels_on_ground, 4);
  world.remove_body(car);
  seconds(0.5f);
  EXPECT_FALSE(world.contains(car));
}

}  // namespace
}  // namespace velmaro::physics::testing
