#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

#include "platform/packages/follow_camera.h"
#include "platform/packages/lane_follower.h"
#include "platform/packages/renderer.h"
#include "platform/packages/traffic_lane.h"
#include "platform/packages/vehicle.h"
#include "platform/packages/world_edge.h"
#include "platform/physics/physics_system.h"
#include "tests/play/play_game.h"

namespace velmaro::testing {
namespace {

constexpr float kStreetTop = 20.0f;  // the city's ground (scripts/make-scenes)

// The player's vehicles in the city, and for each drawn wheel the raycast wheels it stands
// for (front left, front right, rear left, rear right): the motorbike draws one wheel a pair.
struct Kind {
  std::string vehicle;
  std::vector<std::vector<std::size_t>> wheels;
};
const Kind kKinds[] = {
    {"Sedan", {{0}, {1}, {2}, {3}}},
    {"Motorbike", {{0, 1}, {2, 3}}},
    {"RetroCoupe", {{0}, {1}, {2}, {3}}},
    {"RetroRoadster", {{0}, {1}, {2}, {3}}},
};

float radius_of(const Object& wheel) {
  return wheel.get<Renderer>().size.y * 0.5f;
}

// A wheel's lowest point: its centre less its radius, measured across its tilt.
float bottom_of(const Object& wheel) {
  const vec3 axle = wheel.rotation() * vec3(1, 0, 0);
  return wheel.position().y - radius_of(wheel) * std::sqrt(1.0f - axle.y * axle.y);
}

// How far a wheel has turned about its axle, seen from the vehicle, in (-pi, pi]: for a
// wheel that does not steer.
float spin_of(const Object& wheel, const Object& vehicle) {
  const quat local = glm::inverse(vehicle.rotation()) * wheel.rotation();
  return 2.0f * std::atan2(local.x, local.w);
}

TEST(DrawnWheels, EveryParkedVehicleStandsOnItsDrawnWheels) {
  PlayGame play("drawn-wheels-parked", "City", true);
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.vehicle);
    const Vehicle& vehicle = play.object(kind.vehicle).get<Vehicle>();
    ASSERT_EQ(vehicle.drawn_wheels.size(), kind.wheels.size());
    for (const Ref<Object>& wheel : vehicle.drawn_wheels) {
      EXPECT_NEAR(bottom_of(*wheel), kStreetTop, 0.005f) << wheel->name();
      // Below the box that the vehicle collides with: the springs hold the body up.
      EXPECT_LT(wheel->position().y, play.object(kind.vehicle).position().y);
    }
  }
}

// Each vehicle in turn, where it is parked: in, throttle and right held, then out.
TEST(DrawnWheels, WhileDrivingEachFollowsItsRaycastWheelsOnTheGroundSteeredAndSpun) {
  PlayGame play("drawn-wheels-driving", "City", true);
  const auto* physics = physics::PhysicsSystem::of(play.game.world());
  ASSERT_NE(physics, nullptr);
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.vehicle);
    Object& body = play.object(kind.vehicle);
    Vehicle& vehicle = body.get<Vehicle>();
    ASSERT_TRUE(play.game.world().call_operation(vehicle, "enter"));
    play.hold({"w", "d"});
    const Object& rear = *vehicle.drawn_wheels.back();
    float spun = 0.0f, rolled = 0.0f;
    float last_spin = spin_of(rear, body);
    vec3 last_at = rear.position();
    float steered = 0.0f;  // the steering the last step drove with, set the frame before
    for (int frame = 0; frame < 90; ++frame) {
      steered = vehicle.steering_degrees();
      play.game.run_frame();
      const physics::VehicleState state = *physics->vehicle_state(body);
      for (std::size_t d = 0; d < kind.wheels.size(); ++d) {
        const Object& drawn = *vehicle.drawn_wheels[d];
        vec3 center(0.0f);
        bool on_ground = true;
        for (std::size_t w : kind.wheels[d]) {
          center += state.wheels[w].center / static_cast<float>(kind.wheels[d].size());
          on_ground = on_ground && state.wheels[w].on_ground;
        }
        ASSERT_LT(glm::distance(drawn.position(), body.to_world(center)), 1e-3f)
            << drawn.name() << " at frame " << frame;
        if (on_ground) {
          EXPECT_NEAR(bottom_of(drawn), kStreetTop, 0.01f) << drawn.name() << " at " << frame;
        }
      }
      spun += std::remainder(spin_of(rear, body) - last_spin, 2.0f * glm::pi<float>());
      rolled += glm::distance(rear.position(), last_at);
      last_spin = spin_of(rear, body);
      last_at = rear.position();
    }
    EXPECT_GT(rolled, 1.0f);
    EXPECT_NEAR(spun * radius_of(rear), rolled, 0.1f * rolled);

    // Turned right, the front wheels by the steering angle; the rear ones not at all.
    ASSERT_GT(steered, 1.0f);
    for (std::size_t d = 0; d < kind.wheels.size(); ++d) {
      const Object& drawn = *vehicle.drawn_wheels[d];
      const vec3 axle = glm::inverse(body.rotation()) * (drawn.rotation() * vec3(1, 0, 0));
      const bool front = kind.wheels[d].front() < 2;
      const float angle = front ? glm::radians(steered) : 0.0f;
      EXPECT_NEAR(std::atan2(-axle.z, axle.x), angle, 1e-3f) << drawn.name();
    }
    play.release({"w", "d"});
    ASSERT_TRUE(play.game.world().call_operation(vehicle, "leave"));
    play.seconds(1.0f);
  }
}

// Driven at the east end of the city, the sedan is put back before its front wheels run off the
// end of the ground, and stands level on all its wheels.
TEST(WorldEdgeDriving, AVehicleDrivenAtTheCitysEndIsPutBackBeforeItTipsOverIt) {
  PlayGame play("world-edge-driving", "City", true);
  const WorldEdge& edge = play.object("WorldEdge").get<WorldEdge>();
  Object& sedan = play.object("Sedan");
  Vehicle& vehicle = sedan.get<Vehicle>();
  ASSERT_TRUE(play.game.world().call_operation(vehicle, "enter"));
  play.place("Sedan", {edge.max.x - 8.0f, sedan.position().y, 975.0f}, 90.0f);
  play.hold({"w"});
  play.seconds(3.0f);
  play.release({"w"});
  play.seconds(2.0f);
  EXPECT_GT(edge.returns(), 0);
  EXPECT_TRUE(vehicle.on_all_wheels());
  EXPECT_LE(sedan.position().x, edge.max.x + 1e-3f);
  EXPECT_GT(sedan.up().y, std::cos(glm::radians(2.0f)));
}

// Driven into the front of the home's building (beside its door) with the throttle held, the
// sedan rebounds a little, and the camera shakes by the hit's speed and settles.
TEST(Crash, AHardHitReboundsAndShakesTheCameraByItsSpeed) {
  PlayGame play("crash", "City", true);
  Object& sedan = play.object("Sedan");
  Vehicle& vehicle = sedan.get<Vehicle>();
  ASSERT_TRUE(play.game.world().call_operation(vehicle, "enter"));
  play.place("Sedan", {1033.0f, sedan.position().y, 884.0f}, 0.0f);
  const FollowCamera& camera = play.object("MainCamera").get<FollowCamera>();
  play.hold({"w"});
  for (int frame = 0; frame < 360 && vehicle.crashes() == 0; ++frame) play.game.run_frame();
  play.release({"w"});
  ASSERT_EQ(vehicle.crashes(), 1);
  EXPECT_GT(vehicle.crash_speed(), 5.0f);
  play.game.run_frames(2);
  EXPECT_LT(vehicle.forward_speed(), -0.5f);  // thrown back off the wall
  EXPECT_NEAR(camera.shake(), 0.02f * vehicle.crash_speed(), 0.01f * vehicle.crash_speed());
  play.seconds(1.0f);
  EXPECT_EQ(camera.shake(), 0.0f);
}

// A side hit can reach both the sedan's body and its cabin, two colliders of their own, in one
// frame: that is one crash (one shake of the camera), and the next frame's hit is another.
TEST(Crash, AHitOnTwoOfTheVehiclesCollidersInOneFrameIsOneCrash) {
  PlayGame play("crash-twice", "City", true);
  Vehicle& vehicle = play.object("Sedan").get<Vehicle>();
  ASSERT_TRUE(play.game.world().call_operation(vehicle, "enter"));
  const Collision side_hit{
      play.object("Horse"), 0, {}, vec3(9.0f, 0.0f, 0.0f), vec3(-9.0f, 0.0f, 0.0f)};
  vehicle.on_collision_begin(side_hit);
  vehicle.on_collision_begin(side_hit);
  EXPECT_EQ(vehicle.crashes(), 1);
  EXPECT_FLOAT_EQ(vehicle.crash_speed(), 9.0f);
  play.game.run_frame();
  vehicle.on_collision_begin(side_hit);
  EXPECT_EQ(vehicle.crashes(), 2);
}

// A pedestrian gives way: the sedan driven into one walking its sidewalk is not stopped and
// has no crash, the pedestrian steps off the car's path, and then goes back to its lane.
TEST(GivingWay, APedestrianRunIntoStepsAsideAndGoesBackToItsLane) {
  PlayGame play("giving-way", "City", true);
  World& world = play.game.world();
  const auto lane_of = [&](const Object& o) -> const TrafficLane* {
    const auto state = o.get<LaneFollower>().dump_state();
    return state["lane"].is_null()
               ? nullptr
               : &world.find_object(state["lane"].get<std::string>())->get<TrafficLane>();
  };
  // A pedestrian on a straight stretch of its sidewalk, with ten metres of it behind.
  Object* walker = nullptr;
  float along = 0.0f;
  for (Object* o : world.objects()) {
    if (!o->active() || !o->find<LaneFollower>() || o->get<LaneFollower>().lane != "sidewalk")
      continue;
    const TrafficLane* lane = lane_of(*o);
    if (!lane) continue;
    const float at = lane->distance_along(o->position());
    if (glm::dot(lane->direction_at(at), lane->direction_at(at - 10.0f)) > 0.999f) {
      walker = o;
      along = at;
    }
  }
  ASSERT_NE(walker, nullptr);
  const TrafficLane& lane = *lane_of(*walker);
  // Eight metres behind it on its lane, facing the way it walks.
  const vec3 start = lane.point_at(along - 8.0f);
  const vec3 ahead = lane.direction_at(along);
  // How far it stands to the side of that stretch of its lane (the way back along the loop
  // runs only a couple of metres away).
  const auto off_lane = [&] {
    vec3 d = walker->position() - start;
    d.y = 0.0f;
    return glm::length(d - ahead * glm::dot(d, ahead));
  };
  ASSERT_LT(off_lane(), 0.01f);

  Object& sedan = play.object("Sedan");
  Vehicle& vehicle = sedan.get<Vehicle>();
  ASSERT_TRUE(world.call_operation(vehicle, "enter"));
  sedan.set_pose({start.x, sedan.position().y, start.z},
                 rotation_from_euler({0.0f, glm::degrees(std::atan2(ahead.x, ahead.z)), 0.0f}));
  play.hold({"w"});
  float farthest = 0.0f;
  for (int frame = 0; frame < 180; ++frame) {
    play.game.run_frame();
    farthest = std::max(farthest, off_lane());
  }
  play.release({"w"});
  // Clear of the car's half width and its own.
  EXPECT_GT(farthest, 1.3f) << "it did not step aside";
  EXPECT_EQ(vehicle.crashes(), 0);
  EXPECT_GT(vehicle.forward_speed(), 3.0f);  // driven on through
  play.seconds(4.0f);
  EXPECT_LT(off_lane(), 0.05f);
}

// Walked into from its side for three seconds, each of the player's parked vehicles stays
// where it stands, and the walker stops at it.
class ParkedVehicle : public ::testing::TestWithParam<const char*> {};

TEST_P(ParkedVehicle, DoesNotMoveWhenWalkedInto) {
  PlayGame play(std::string("parked-") + GetParam(), "City", true);
  Object& vehicle = play.object(GetParam());
  const vec3 side = vehicle.rotation() * vec3(-1, 0, 0);
  // Facing the vehicle from 3 units off its left side, the camera behind.
  const vec3 start = vehicle.position() + side * 3.0f;
  const float yaw = glm::degrees(std::atan2(-side.x, -side.z));
  play.place("Player", {start.x, kStreetTop + 0.2f, start.z}, yaw);
  play.object("MainCamera").get<FollowCamera>().orbit_yaw = yaw;
  const vec3 parked = vehicle.position();
  play.hold({"w"});
  play.seconds(3.0f);
  play.release({"w"});
  play.seconds(0.5f);
  EXPECT_LT(glm::distance(vehicle.position(), parked), 0.05f);
  EXPECT_LT(planar_distance(play.object("Player").position(), parked), 3.0f);  // it got there
}

INSTANTIATE_TEST_SUITE_P(EachOfThePlayersVehicles, ParkedVehicle,
                         ::testing::Values("Sedan", "Motorbike", "RetroCoupe", "RetroRoadster"));

// Pushed against the city's end with the throttle held, the sedan goes back to where it last
// stood well inside, level on its wheels, now and then rather than every frame; reversed, it
// drives away from the edge.
TEST(WorldEdgeDriving, AVehicleHeldAgainstTheEdgeStaysLevelAndReversesAway) {
  PlayGame play("world-edge-reversing", "City", true);
  const WorldEdge& edge = play.object("WorldEdge").get<WorldEdge>();
  Object& sedan = play.object("Sedan");
  Vehicle& vehicle = sedan.get<Vehicle>();
  ASSERT_TRUE(play.game.world().call_operation(vehicle, "enter"));
  play.place("Sedan", {edge.max.x - 12.0f, sedan.position().y, 975.0f}, 90.0f);
  play.hold({"w"});
  float lowest_up = 1.0f;
  for (int frame = 0; frame < 360; ++frame) {
    play.game.run_frame();
    lowest_up = std::min(lowest_up, sedan.up().y);
    EXPECT_LE(sedan.position().x, edge.max.x + 1e-3f);
  }
  EXPECT_GT(edge.returns(), 0);
  EXPECT_LT(edge.returns(), 30);  // once a push, not once a frame
  EXPECT_GT(lowest_up, std::cos(glm::radians(10.0f)));
  play.release({"w"});
  play.seconds(1.0f);
  EXPECT_TRUE(vehicle.on_all_wheels());
  EXPECT_GT(sedan.up().y, std::cos(glm::radians(2.0f)));

  const float before = sedan.position().x;
  const int returns = edge.returns();
  play.hold({"s"});
  play.seconds(3.0f);
  play.release({"s"});
  EXPECT_LT(sedan.position().x, before - 3.0f);
  EXPECT_EQ(edge.returns(), returns);
}

// In the yard, whose map ends where its ground does, the car runs off the end and tips over it:
// it is put back where it last stood on all its wheels, level, not where it began to tip.
TEST(WorldEdgeDriving, AVehicleThatTipsOffTheGroundIsPutBackWhereItStoodOnAllItsWheels) {
  PlayGame play("world-edge-tipping");
  const WorldEdge& edge = play.object("Edge").get<WorldEdge>();
  Object& car = play.object("Car");
  ASSERT_TRUE(play.game.world().call_operation(car.get<Vehicle>(), "enter"));
  play.hold({"w"});
  for (int frame = 0; frame < 300 && edge.returns() == 0; ++frame) play.game.run_frame();
  ASSERT_EQ(edge.returns(), 1);
  EXPECT_LT(car.position().z, edge.max.z - 1.0f);
  EXPECT_GT(car.up().y, std::cos(glm::radians(1.0f)));
}

}  // namespace
}  // namespace velmaro::testing
