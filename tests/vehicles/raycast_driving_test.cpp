/*
 * Drives vehicles with held keys on a flat street, using the physics system and the project's
 * configuration, and compares speed, stopping distance, steering and coasting with the tuning.
 * Track writes the scene as JSON, loads it and lets the car settle. A test then calls enter(),
 * sets `keys.held` and runs frames of a sixtieth of a second, for a time with seconds() or up to a
 * condition with until(). Most limits come from tuning(), so they move along with the
 * configuration.
 */
#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "game/config_settings.h"
#include "platform/engine/scene_file.h"
#include "platform/engine/scenes.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"
#include "platform/packages/package_types.h"
#include "platform/packages/renderer.h"
#include "platform/packages/user_control.h"
#include "platform/packages/vehicle.h"
#include "platform/physics/physics_system.h"
#include "platform/services/input.h"
#include "tests/vehicles/held_keys.h"
#include "tests/vehicles/vehicle_types.h"
#include "traffic_fx/col_calculate.h"
#include "traffic_fx/traffic_fx_types.h"

namespace velmaro::testing {
namespace {

// The vehicles the player drives, as the city holds them: body size and mass.
struct Kind {
  std::string name;
  vec3 size;
  float mass;
};
// The order matters: tests take the sedan as kKinds[0] and the motorbike as kKinds[1].
const Kind kKinds[] = {
    {"sedan", {1.8f, 1.5f, 4.5f}, 1200},
    {"motorbike", {0.8f, 1.2f, 2.0f}, 250},
    {"retro_coupe", {1.8f, 1.4f, 4.4f}, 1150},
    {"retro_roadster", {1.8f, 1.4f, 4.4f}, 1150},
};

std::string vec_json(vec3 v) {
  // std::to_string() writes six fixed decimals, so 4.5 becomes 4.500000, which JSON reads as a
  // number.
  return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

// A flat street with one vehicle of a kind facing +z at the origin, the character beside it,
// the project's physics and vehicle configuration, and keys the test holds.
struct Track {
  HeldKeys keys;
  ConfigSettings settings{VELMARO_SOURCE_DIR};
  // Points at `keys` and `settings`, so both are declared above it and outlive the world that uses
  // them.
  Services services = [this] {
    Services s;
    s.input_service = &keys;
    s.settings_service = &settings;
    return s;
  }();
  World world{vehicle_types(), services};
  // Declared after the world it works on, so it is destroyed before it.
  physics::PhysicsSystem physics{
      world, physics::load_physics_config(std::filesystem::path(VELMARO_SOURCE_DIR) /
                                          "config/physics.json")};
  Object* car = nullptr;
  Vehicle* vehicle = nullptr;

  // `extra`: more objects, each starting with a comma; `car_extra`: more car components.
  explicit Track(const Kind& kind, const std::string& extra = "",
                 const std::string& car_extra = "") {
    // The street is 1 thick and centred at y = -0.5, so its top is at y = 0. The car's centre goes
    // at half its height, 0.75 for the sedan, so that its underside starts level with the street.
    const std::string text = R"({"objects": [
      {"id": "street", "name": "Street", "layer": 11, "position": [0, -0.5, 0],
       "colliders": [{"size": [600, 1, 600]}]},
      {"id": "player", "name": "Player", "tag": "Player", "position": [-3, 0, 0],
       "components": [{"type": "UserControl"},
                      {"type": "Renderer", "fields": {"mesh": "humanoid"}}]},
      {"id": "car", "name": "Car", "position": [0, )" +
                             std::to_string(kind.size.y / 2) + R"(, 0],
       "colliders": [{"size": )" +
                             vec_json(kind.size) + R"(}], "body": {"kind": "dynamic", "mass": )" +
                             std::to_string(kind.mass) + R"(},
       "components": [{"type": "Vehicle", "fields": {"kind": ")" +
                             kind.name + R"(", "driver": "player"}})" + car_extra + "]}" + extra +
                             "]}";
    world.scenes().add_scene(parse_scene(text, "Track", "Track.json", vehicle_types()));
    car = world.find_object("Car");
    vehicle = &car->get<Vehicle>();
    seconds(2.0f);  // settles on its springs
  }
  void seconds(float s) {
    // Rounded, because the product can fall just short of a whole number and a plain cast would
    // then lose a frame. Half a second gives 30 frames.
    for (int i = 0; i < static_cast<int>(std::lround(s * 60.0f)); ++i) world.run_frame(1 / 60.0f);
  }
  // Runs frames until `done` holds (or `limit` seconds pass); returns the seconds it took.
  template <class F>
  float until(F done, float limit = 30.0f) {
    // Counting frames keeps rounding errors from adding up. A condition that holds already gives
    // 0. Reaching the limit isn't reported, so a caller that depends on the condition has to check
    // it afterwards.
    int frames = 0;
    while (!done() && frames < limit * 60) {
      world.run_frame(1 / 60.0f);
      ++frames;
    }
    return static_cast<float>(frames) / 60.0f;
  }
  float kmh() const { return vehicle->forward_speed() * kKmhPerMetreASecond; }
  // Degrees in (-180, 180]: a right turn is positive.
  float yaw() const {
    // Brings left turns below zero: 350 becomes -10.
    const float y = car->euler_angles().y;
    return y > 180.0f ? y - 360.0f : y;
  }
  // Dereferences a pointer, so it is only for a vehicle that has a tuning.
  const VehicleTuning& tuning() const { return *vehicle->tuning(); }
};

TEST(RaycastDriving, EachKindReachesFiftyAndBrakesToAStopAsItsConfigSays) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    Track track(kind);
    ASSERT_TRUE(track.vehicle->has_wheels());
    track.vehicle->enter();
    track.keys.held = {"w"};
    // The car stands still when the key goes down, so the time returned is the 0 to 50 time
    // itself, to within a frame.
    const float accelerating = track.until([&] { return track.kmh() >= 50; });
    EXPECT_NEAR(accelerating, track.tuning().seconds_0_to_50,
                0.1f * track.tuning().seconds_0_to_50);

    track.keys.held = {"s"};
    const vec3 braking_from = track.car->position();
    // Ends just above zero because the same key drives the car backwards once it has stopped.
    track.until([&] { return track.vehicle->forward_speed() < 0.1f; });
    const float distance = glm::length(track.car->position() - braking_from);
    EXPECT_NEAR(distance, track.tuning().braking_distance_from_50,
                0.1f * track.tuning().braking_distance_from_50);
    EXPECT_NEAR(track.yaw(), 0.0f, 1.0f);  // straight on, all the way
  }
}

// A closed car's driver is out of sight while it drives; the motorbike's rider is seen.
TEST(RaycastDriving, AClosedCarHidesItsDriverUntilTheDriverGetsOut) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    Track track(kind);
    const Renderer& figure = track.world.find_object("Player")->get<Renderer>();
    track.vehicle->enter();
    // No frame runs in between, so enter() and leave() have to switch the figure themselves.
    EXPECT_EQ(figure.enabled(), kind.name == "motorbike");
    track.vehicle->leave();
    EXPECT_TRUE(figure.enabled());
  }
}

TEST(RaycastDriving, SteeringNeedsMotionAndTightensLessAtSpeed) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    Track track(kind);
    track.vehicle->enter();
    const vec3 standing = track.car->position();
    track.keys.held = {"d"};
    // Standing still, the wheels turn all the way to their limit while the car keeps its heading
    // and place.
    track.seconds(2.0f);
    EXPECT_NEAR(track.yaw(), 0.0f, 0.5f);
    EXPECT_LT(glm::length(track.car->position() - standing), 0.05f);
    EXPECT_NEAR(track.vehicle->steering_degrees(), track.tuning().max_steer_degrees, 0.1f);

    track.keys.held = {"w"};
    track.until([&] { return track.kmh() >= 20; });
    track.keys.held = {"w", "d"};
    // Steering is held for the same half second here and at 80 km/h, so the two angles can be
    // compared. If this one were 20 degrees, the later one would have to stay below 15.
    track.seconds(0.5f);
    const float at_20 = track.vehicle->steering_degrees();
    EXPECT_GT(track.yaw(), 5.0f);  // turning right, towards +x
    EXPECT_LT(track.yaw(), 90.0f);
    track.keys.held = {"w"};
    track.until([&] { return track.kmh() >= 80; });
    track.keys.held = {"w", "d"};
    track.seconds(0.5f);
    EXPECT_LT(track.vehicle->steering_degrees(), 0.75f * at_20);
  }
}

TEST(RaycastDriving, ReleasedItCoastsOnAndTheBrakeKeyReversesOnceStopped) {
  Track track(kKinds[0]);
  track.vehicle->enter();
  track.keys.held = {"w"};
  track.until([&] { return track.kmh() >= 50; });
  track.keys.held = {};
  const float released = track.vehicle->forward_speed();
  track.seconds(3.0f);
  // Slowed only by rolling resistance: neither stopped dead nor rolling on at full speed.
  const float lost = released - track.vehicle->forward_speed();
  // Rolling resistance acts as a steady deceleration, so three seconds should take off three times
  // its value, give or take a fifth.
  EXPECT_NEAR(lost, 3.0f * track.tuning().rolling_resistance,
              0.2f * 3.0f * track.tuning().rolling_resistance);

  track.keys.held = {"s"};
  // The key stays down from forward motion through the stop into reverse, where the speed reads
  // negative.
  track.until([&] { return track.kmh() <= -10; }, 20.0f);
  EXPECT_LE(track.kmh(), -10.0f);
  track.seconds(10.0f);
  // The tuning holds the reverse limit as a positive number, hence the minus sign.
  EXPECT_NEAR(track.kmh(), -track.tuning().reverse_top_speed_kmh, 2.0f);
}

TEST(RaycastDriving, GettingOutBrakesToAStopAndTheCarStaysPut) {
  Track track(kKinds[0]);
  track.vehicle->enter();
  track.keys.held = {"w"};
  track.until([&] { return track.kmh() >= 50; });
  track.keys.held = {"w"};  // still held: the keys no longer reach the car
  // Called at 50 km/h or a little more, so the distance may exceed the braking distance from 50 by
  // a tenth at most, which means the car has to brake and not just coast.
  track.vehicle->leave();
  const vec3 left_at = track.car->position();
  track.seconds(4.0f);
  EXPECT_LT(std::abs(track.vehicle->forward_speed()), 0.05f);
  EXPECT_LT(glm::length(track.car->position() - left_at),
            1.1f * track.tuning().braking_distance_from_50);
}

TEST(RaycastDriving, AHeadOnCrashAtSpeedSparksFromTheSpeedBeforeTheImpact) {
  // The wall's near face is at z = 39.5 and the sedan's nose is 2.25 ahead of its centre, so they
  // meet at about z = 37.25. The speed is taken earlier, just past z = 30.
  Track track(kKinds[0], R"(,
      {"id": "wall", "name": "Wall", "layer": 10, "position": [0, 2, 40],
       "colliders": [{"size": [20, 4, 1]}]},
      {"id": "spark", "name": "Spark", "active": false})",
              R"(, {"type": "ColCalculate", "fields": {"spark": "spark"}})");
  track.vehicle->enter();
  track.keys.held = {"w"};
  track.until([&] { return track.car->position().z > 30; });
  const float before = track.kmh();
  EXPECT_GT(before, 40.0f);
  // Waits for the spark itself and gives up after 3 seconds, in which case the next check fails.
  track.until([&] { return track.car->get<ColCalculate>().dump_state()["sparks"] == 1; }, 3.0f);
  EXPECT_EQ(track.car->get<ColCalculate>().dump_state()["sparks"], 1);
  EXPECT_LT(track.kmh(), 0.5f * before);  // stopped by the wall: no scrape
  // The centre is still short of the wall's middle, so the car didn't pass through.
  EXPECT_LT(track.car->position().z, 40.0f);
}

TEST(RaycastDriving, AboveTopSpeedTheEngineGivesNothing) {
  Track track(kKinds[1]);
  track.vehicle->enter();
  track.keys.held = {"w"};
  // Full throttle for long enough to level off; the tolerance works both ways, so falling short of
  // the top speed fails as well as passing it.
  track.seconds(30.0f);
  EXPECT_NEAR(track.kmh(), track.tuning().top_speed_kmh, 3.0f);
}

}  // namespace
}  // namespace velmaro::testing
