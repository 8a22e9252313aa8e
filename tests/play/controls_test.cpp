#include <string>

#include <gtest/gtest.h>

#include "ads/ad.h"
#include "platform/engine/scenes.h"
#include "platform/packages/follow_camera.h"
#include "platform/packages/horse_controller.h"
#include "platform/packages/user_control.h"
#include "platform/packages/vehicle.h"
#include "tests/play/play_game.h"

namespace velmaro::testing {
namespace {

constexpr vec3 kHomeReturnPoint{1038.65f, 20.15875f, 894.19f};  // save_travel/return_points.cpp

// E down for one frame, as a quick press.
void tap_use(PlayGame& play) {
  play.game.input().press_next_frame("e");
  play.seconds(0.5f);
}

// Stands the player beside `name`'s left side (where getting out sets the driver down).
void stand_beside(PlayGame& play, const std::string& name) {
  const Object& vehicle = play.object(name);
  const vec3 side = vehicle.rotation() * vec3(-1, 0, 0);
  play.place("Player", vehicle.position() + side * 2.0f + vec3(0, 0.5f, 0), 0.0f);
}

// The camera looks along `yaw`, so that "w" walks that way.
void look_along(PlayGame& play, float yaw) {
  play.object("MainCamera").get<FollowCamera>().orbit_yaw = yaw;
}

class UseKeyOnVehicle : public ::testing::TestWithParam<const char*> {};

TEST_P(UseKeyOnVehicle, GetsInAndOutAsItsButtonsDo) {
  PlayGame play(std::string("use-key-") + GetParam(), "City", true);
  Vehicle& vehicle = play.object(GetParam()).get<Vehicle>();
  const auto& control = play.object("Player").get<UserControl>();
  stand_beside(play, GetParam());

  tap_use(play);
  EXPECT_TRUE(vehicle.player_driven());
  EXPECT_FALSE(control.enabled());
  tap_use(play);
  EXPECT_FALSE(vehicle.player_driven());
  EXPECT_TRUE(control.enabled());
  EXPECT_LT(planar_distance(play.object("Player").position(), vehicle.object().position()), 4.0f);
}

INSTANTIATE_TEST_SUITE_P(EachOfThePlayersVehicles, UseKeyOnVehicle,
                         ::testing::Values("Sedan", "Motorbike", "RetroCoupe", "RetroRoadster"));

TEST(UseKey, MountsAndGetsOffTheHorse) {
  PlayGame play("use-key-horse", "City", true);
  const auto& horse = play.object("Horse").get<HorseController>();
  play.place("Player", play.object("Horse").position() + vec3(-1.5f, 0.5f, 0), 0.0f);
  tap_use(play);
  EXPECT_TRUE(horse.ridden());
  tap_use(play);
  EXPECT_FALSE(horse.ridden());
  EXPECT_TRUE(play.object("Player").get<UserControl>().enabled());
}

TEST(UseKey, FarFromEveryVehicleAndTheHorseDoesNothing) {
  PlayGame play("use-key-nothing", "City", true);
  const vec3 before = play.object("Player").position();
  tap_use(play);
  EXPECT_EQ(play.object("Player").parent(), nullptr);
  EXPECT_LT(planar_distance(play.object("Player").position(), before), 1e-3f);
}

// A video put up while "w" is held: the player slows to a stand under it and stays there, and
// after it closes until "w" is pressed again.
TEST(PagesOverTheGame, AKeyHeldUnderAnAdAndThroughItsEndMovesNothingUntilPressedAgain) {
  PlayGame play("keys-under-ad", "City", true);
  play.seconds(3.0f);  // the networks load their ads
  Object& player = play.object("Player");
  play.hold({"w"});
  play.seconds(0.5f);
  ASSERT_TRUE(play.game.world().call_operation(Ad::ad.get(), "ShowVideoFirst"));
  play.game.run_frame();
  ASSERT_TRUE(play.game.ads().screen().is_showing());
  play.seconds(0.5f);  // the step it was taking ends
  const vec3 under_ad = player.position();
  play.seconds(2.0f);
  EXPECT_LT(planar_distance(player.position(), under_ad), 0.05f);

  ASSERT_TRUE(play.game.ads().close_ad());
  play.seconds(1.0f);
  EXPECT_LT(planar_distance(player.position(), under_ad), 0.05f);

  play.release({"w"});
  play.game.run_frame();
  play.hold({"w"});
  play.seconds(1.0f);
  EXPECT_GT(planar_distance(player.position(), under_ad), 1.0f);
}

// Walked into the home's door with "w" held, the player waits inside; walked out of the home
// with "s" held, the player stands in the street facing away from the door and does not walk
// back in.
TEST(PagesOverTheGame, AKeyHeldThroughADoorTripDoesNotWalkOnOrBackThroughTheDoor) {
  PlayGame play("keys-through-door", "City", true);
  play.place("Player", kHomeReturnPoint + vec3(0, 0.2f, 0), 0.0f);
  look_along(play, 0.0f);
  play.hold({"w"});
  for (int frame = 0; frame < 300 && play.game.world().scenes().active_name() != "ToHome1"; ++frame)
    play.game.run_frame();
  ASSERT_EQ(play.game.world().scenes().active_name(), "ToHome1");
  play.game.ads().close_ad();
  play.seconds(0.5f);
  const vec3 inside = play.object("Player").position();
  play.seconds(2.0f);
  EXPECT_LT(planar_distance(play.object("Player").position(), inside), 0.05f);
  play.release({"w"});

  play.hold({"s"});
  play.game.run_frame();
  play.object("Player").set_position(play.object("ExitDoor").position());
  for (int frame = 0; frame < 60 && play.game.world().scenes().active_name() != "City"; ++frame)
    play.game.run_frame();
  ASSERT_EQ(play.game.world().scenes().active_name(), "City");
  play.game.ads().close_ad();
  play.seconds(3.0f);
  EXPECT_EQ(play.game.world().scenes().active_name(), "City");
  const Object& player = play.object("Player");
  EXPECT_LT(planar_distance(player.position(), kHomeReturnPoint), 0.05f);
  EXPECT_LT(player.forward().z, -0.99f);  // the door lies to the north of its return point
}

}  // namespace
}  // namespace velmaro::testing
