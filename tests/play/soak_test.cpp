#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/packages/horse_controller.h"
#include "platform/packages/vehicle.h"
#include "platform/packages/world_edge.h"
#include "tests/play/play_game.h"

namespace velmaro::testing {
namespace {

// Ten minutes of game time in the city: seeded random walking, running, jumping, riding and
// driving each of the player's vehicles with held keys, and now and then a run at the map's
// edge. Whatever the player moves stays on the map and never ends below the ground.
TEST(Soak, TenMinutesOfRandomPlayNeverLeaveTheMapOrEndBelowTheGround) {
  PlayGame play("soak", "City", true);
  Object* edge_object = nullptr;
  for (Object* o : play.game.world().objects())
    if (o->find<WorldEdge>()) edge_object = o;
  ASSERT_NE(edge_object, nullptr);
  const WorldEdge& edge = edge_object->get<WorldEdge>();
  auto& horse = play.object("Horse").get<HorseController>();
  Object& player = play.object("Player");
  std::vector<Object*> watched = {&player, &play.object("Horse")};
  std::vector<Vehicle*> vehicles;
  for (const char* name : {"Sedan", "Motorbike", "RetroCoupe", "RetroRoadster"}) {
    watched.push_back(&play.object(name));
    vehicles.push_back(&play.object(name).get<Vehicle>());
  }

  std::mt19937 random(20261224);
  const char* moves[] = {"w", "a", "s", "d", "up", "left", "shift"};
  const auto chance = [&](double p) { return std::uniform_real_distribution<>(0, 1)(random) < p; };
  Vehicle* driven = nullptr;
  int seconds_driving = 0;
  for (int second = 0; second < 600; ++second) {
    if (second % 2 == 0) {
      for (const char* key : moves) {
        if (chance(0.3))
          play.game.input().hold(key);
        else
          play.game.input().release(key);
      }
      if (chance(0.2)) play.game.input().press_next_frame("space");
      if (driven) {
        if (chance(0.1)) {
          play.game.world().call_operation(*driven, "leave");
          driven = nullptr;
        }
      } else if (chance(0.05)) {
        play.game.world().call_operation(horse, horse.ridden() ? "dismount" : "mount");
      } else if (!horse.ridden() && chance(0.05)) {
        driven = vehicles[std::uniform_int_distribution<std::size_t>(0, 3)(random)];
        play.game.world().call_operation(*driven, "enter");
      }
      if (second % 60 == 30) {
        // Off towards the edge: east of the city, facing out.
        Object& mover = driven ? driven->object() : horse.ridden() ? play.object("Horse") : player;
        const float z = std::uniform_real_distribution<float>(800, 1150)(random);
        mover.set_pose({edge.max.x - 3.0f, 21.0f, z}, rotation_from_euler({0, 90, 0}));
        play.game.input().hold("w");
        play.game.input().hold("shift");
      }
    }
    play.seconds(1.0f);
    if (driven) {
      ++seconds_driving;
      EXPECT_TRUE(driven->player_driven()) << second;
    }
    for (Object* moved : watched) {
      if (moved->parent()) continue;  // carried: its carrier is watched
      const vec3 at = moved->position();
      EXPECT_GE(at.x, edge.min.x) << second << " " << moved->name();
      EXPECT_LE(at.x, edge.max.x) << second << " " << moved->name();
      EXPECT_GE(at.z, edge.min.z) << second << " " << moved->name();
      EXPECT_LE(at.z, edge.max.z) << second << " " << moved->name();
      // The canal's bed, 1 below the street, is the lowest ground of the city.
      EXPECT_GE(at.y, 18.9f) << second << " " << moved->name();
    }
  }
  EXPECT_GT(edge.returns(), 0);    // the runs at the edge were caught
  EXPECT_GT(seconds_driving, 60);  // and it drove
}

}  // namespace
}  // namespace velmaro::testing
