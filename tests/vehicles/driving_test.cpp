/*
 * Checks getting in and out of a Vehicle and the two buttons a VehiclePrompt shows for it. enter()
 * puts the character on the seat, turns its walking control off and registers the vehicle as the
 * player's; leave() undoes this and sets the character down beside the car. No test here holds a
 * key, so the state changes through direct calls and delivered triggers. Prompt extends the
 * Driving fixture with the buttons and a trigger volume.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"
#include "platform/packages/package_types.h"
#include "platform/packages/user_control.h"
#include "platform/packages/vehicle.h"
#include "platform/packages/vehicle_prompt.h"
#include "platform/services/input.h"
#include "tests/vehicles/held_keys.h"
#include "tests/vehicles/vehicle_types.h"

namespace velmaro::testing {
namespace {

// A car at (10, 0, 0) facing +z with a seat on its roof, and the walking character beside it;
// frames of a quarter second so that turns and walks add up exactly.
struct Driving : ::testing::Test {
  HeldKeys keys;
  // Filled in place because `world` takes the services while the members are built, before the
  // constructor body runs.
  Services services = [this] {
    Services s;
    s.input_service = &keys;
    return s;
  }();
  World world{vehicle_types(), services};
  Object& car = world.create_object("Car");
  Object& seat = world.create_object("Seat", &car);
  Object& character = world.create_object("Character");
  Vehicle& vehicle = world.add<Vehicle>(car);
  UserControl& control = world.add<UserControl>(character);

  Driving() {
    car.set_position({10, 0, 0});
    seat.set_local_position({0, 1, 0});
    character.set_position({7, 0, 0});
    vehicle.status = VehicleStatus::parked;
    vehicle.driver = &character;
    vehicle.seat = &seat;
    // From the car at x = 10 this leads to x = 8 before any turn, not to the 7 where the character
    // began, so merely putting it back would fail.
    vehicle.exit_offset = {-2, 0, 0};
    world.run_frame(0.25f);
  }
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) world.run_frame(0.25f);
  }
};

void expect_near(vec3 actual, vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(Driving, EnterSeatsTheDriverAndLeaveSetsItDownOnFoot) {
  vehicle.enter();
  EXPECT_TRUE(vehicle.player_driven());
  EXPECT_EQ(Vehicle::driven_by_player.get_or_null(), &vehicle);
  EXPECT_FALSE(control.enabled());
  EXPECT_EQ(character.parent(), &seat);
  expect_near(character.position(), {10, 1, 0});

  // Turned while driven, so leaving has to apply the offset along the car's own axes: (-2, 0, 0)
  // becomes about (-1.73, 0, 1).
  car.set_rotation(rotation_from_euler({0, 30, 0}));
  vehicle.leave();
  EXPECT_EQ(vehicle.status, VehicleStatus::parked);
  EXPECT_EQ(Vehicle::driven_by_player.get_or_null(), nullptr);
  EXPECT_TRUE(control.enabled());
  EXPECT_EQ(character.parent(), nullptr);
  expect_near(character.position(), car.position() + car.rotation() * vec3(-2, 0, 0));
  EXPECT_NEAR(character.euler_angles().y, 30.0f, 1e-3f);
}

TEST_F(Driving, LeavingATrafficCarSetsNobodyDown) {
  // Nobody is seated in a traffic car, so leave() must change neither its status nor the
  // character.
  vehicle.status = VehicleStatus::traffic;
  vehicle.leave();
  EXPECT_EQ(vehicle.status, VehicleStatus::traffic);
  EXPECT_TRUE(control.enabled());
}

TEST_F(Driving, EnteringTwiceKeepsTheSeatAndWithoutADriverTheHandlerEnds) {
  vehicle.enter();
  // Moves the driver off the seat's origin; seating it a second time would reset this.
  character.set_local_position({0, 0.5f, 0});
  vehicle.enter();
  expect_near(character.local_position(), {0, 0.5f, 0});

  vehicle.leave();
  vehicle.driver = nullptr;
  LogCapture log;
  // Without a driver enter() fails; the hook ends the call with one logged error, and the car
  // stays parked.
  world.run_hook(vehicle, "button", [&] { vehicle.enter(); });
  EXPECT_EQ(vehicle.status, VehicleStatus::parked);
  EXPECT_EQ(log.messages("error").size(), 1u);
  EXPECT_TRUE(control.enabled());
}

struct Prompt : Driving {
  Object& drive = world.create_object("drive");
  Object& get_out = world.create_object("get_out");
  Object& volume = world.create_object("Volume", &car);
  Object& dog = world.create_object("Dog");
  VehiclePrompt& prompt = world.add<VehiclePrompt>(volume);
  Prompt() {
    character.set_tag("Player");
    prompt.vehicle = &vehicle;
    prompt.enter_button = &drive;
    prompt.leave_button = &get_out;
    // The base fixture ran its frame before the prompt existed, so the prompt needs one of its own
    // to start.
    frames();
  }
  void expect_shown(bool enter, bool leave) {
    frames();
    EXPECT_EQ(drive.active_self(), enter);
    EXPECT_EQ(get_out.active_self(), leave);
  }
};

TEST_F(Prompt, OffersDriveWhileThePlayerIsInsideAndGetOutWhileItDrives) {
  expect_shown(false, false);
  // The dog isn't tagged "Player", so its entry must offer nothing.
  world.deliver_trigger(volume, World::TriggerPhase::enter, dog);
  expect_shown(false, false);
  world.deliver_trigger(volume, World::TriggerPhase::enter, character);
  expect_shown(true, false);
  // No leave phase is delivered during the drive, so the character still counts as inside and the
  // drive button returns once it gets out.
  vehicle.enter();
  expect_shown(false, true);
  vehicle.leave();
  expect_shown(true, false);
  world.deliver_trigger(volume, World::TriggerPhase::leave, character);
  expect_shown(false, false);
}

}  // namespace
}  // namespace velmaro::testing
