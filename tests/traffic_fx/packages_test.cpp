/*
 * Checks shared and own materials, particle playback, the traffic manager's start and spawning,
 * and the vehicle status read from a scene. Each test but the scene one builds a world, sets
 * component fields directly, then looks at the result at once or after quarter-second frames.
 * Fields are set before the first frame because components run their start steps in it. The
 * Traffic fixture supplies a manager with a camera, stock() gives it prototypes and points, and
 * spawned() lists what it makes.
 */
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/scene_file.h"
#include "platform/packages/follow_camera.h"
#include "platform/packages/particle_system.h"
#include "platform/packages/renderer.h"
#include "platform/packages/traffic_manager.h"
#include "platform/packages/vehicle.h"
#include "tests/traffic_fx/traffic_fx_world.h"

namespace velmaro::testing {
namespace {

using ::testing::HasSubstr;

Renderer& renderer(TrafficFxWorld& w, const char* name, const char* material) {
  Renderer& made = w.world.add<Renderer>(w.object(name));
  made.material_name = material;
  return made;
}

TEST(Materials, SharedByNameUntilARendererAsksForItsOwn) {
  TrafficFxWorld w;
  Renderer& a = renderer(w, "A", "Glass");
  Renderer& b = renderer(w, "B", "Glass");
  Renderer& c = renderer(w, "C", "Steel");
  // Written through A alone: B names the same material and sees (1, 0), while C names another and
  // keeps (0, 0).
  a.shared_material().main_texture_offset = {1, 0};
  EXPECT_EQ(b.shared_material().main_texture_offset, vec2(1, 0));
  EXPECT_EQ(c.shared_material().main_texture_offset, vec2(0, 0));

  // The first material() call gives A a material of its own, and later calls must return that same
  // object, hence the address comparisons. The (3, 3) written to it must reach neither the shared
  // Glass nor B.
  Material& own = a.material();
  EXPECT_EQ(own.main_texture_offset, vec2(1, 0));  // a copy of what it shared
  own.main_texture_offset = {3, 3};
  EXPECT_EQ(&a.material(), &own);
  EXPECT_EQ(&a.material_in_use(), &own);
  EXPECT_EQ(a.shared_material().main_texture_offset, vec2(1, 0));
  EXPECT_EQ(b.material_in_use().main_texture_offset, vec2(1, 0));
}

TEST(Materials, ACloneStartsFromTheSharedMaterial) {
  TrafficFxWorld w;
  Renderer& a = renderer(w, "A", "Glass");
  a.shared_material().main_texture_offset = {1, 0};
  // Gives the source an own material with a different offset, so the clone's (1, 0) can only have
  // come from the shared one.
  a.material().main_texture_offset = {3, 3};
  Renderer& copy = w.world.clone(a.object(), {}, quat(1, 0, 0, 0)).get<Renderer>();
  EXPECT_FALSE(copy.has_own_material());
  EXPECT_EQ(copy.shared_material().main_texture_offset, vec2(1, 0));
}

TEST(Materials, EachWorldHasItsOwn) {
  // Both worlds are alive at once, so a material table kept outside them would carry the (1, 1)
  // over to the second.
  TrafficFxWorld first;
  TrafficFxWorld second;
  renderer(first, "A", "Glass").shared_material().main_texture_offset = {1, 1};
  EXPECT_EQ(renderer(second, "A", "Glass").shared_material().main_texture_offset, vec2(0, 0));
}

TEST(Particles, AOneShotEffectStopsAfterItsDurationAndMayRemoveItsObject) {
  TrafficFxWorld w;
  Object& puff = w.object("Puff");
  auto& effect = w.world.add<ParticleSystem>(puff);
  effect.play_on_start = true;
  effect.looping = false;
  effect.duration = 0.5f;
  effect.destroy_when_stopped = true;
  // The effect removes its own object, so `puff` and `effect` must not be touched after that; the
  // handle can still be asked.
  Ref<Object> handle(&puff);
  w.frames();
  EXPECT_TRUE(effect.is_playing());
  // One frame is 0.25 s, under the 0.5 s duration; two more make 0.75 s, past it.
  w.frames(2);
  EXPECT_FALSE(handle.alive());
}

TEST(Particles, StopTakesTheChildrenToo) {
  TrafficFxWorld w;
  Object& parent = w.object("Parent");
  auto& outer = w.world.add<ParticleSystem>(parent);
  auto& inner = w.world.add<ParticleSystem>(w.world.create_object("Child", &parent));
  outer.play();
  EXPECT_TRUE(inner.is_playing());
  outer.stop();
  EXPECT_FALSE(inner.is_playing());
  // The stop left both systems silent, so if the inner one played now, this call would have
  // started it.
  outer.play(/*with_children=*/false);
  EXPECT_FALSE(inner.is_playing());
}

// A traffic manager beside a follow camera that stays where it is put.
struct Traffic : ::testing::Test {
  TrafficFxWorld t;
  LogCapture log;
  Object& camera = t.object("Camera");
  TrafficManager& manager = t.world.add<TrafficManager>(t.object("Traffic"));

  // Disabled, the camera still counts: the manager's start takes its object as the player.
  Traffic() { t.world.add<FollowCamera>(camera).set_enabled(false); }
};

TEST_F(Traffic, StepsPutFirstRunBeforeTheManagersOwn) {
  std::vector<std::string> order;
  // Each added step goes in front of those already there, so the one added last runs first.
  // Finding both references unset shows that this step runs ahead of the manager's own start, and
  // the 8 set here survives that start.
  manager.add_start_step_first([&] {
    order.push_back("tier");
    EXPECT_FALSE(manager.player.alive());
    EXPECT_FALSE(TrafficManager::instance.alive());
    manager.max_vehicles = 8;
  });
  manager.add_start_step_first([&] { order.push_back("put first later"); });
  t.frames();
  EXPECT_EQ(order, (std::vector<std::string>{"put first later", "tier"}));
  EXPECT_EQ(manager.player.get_or_null(), &camera);
  EXPECT_EQ(TrafficManager::instance.get_or_null(), &manager);
  EXPECT_EQ(manager.dump_state(), (nlohmann::json{{"player", "Camera"},
                                                  {"live_vehicles", 0},
                                                  {"max_vehicles", 8},
                                                  {"live_people", 0},
                                                  {"max_people", 0}}));
}

TEST_F(Traffic, AFailingStepOrNoFollowCameraLeavesTheManagerUnregistered) {
  manager.add_start_step_first([] { throw MissingReference("unset object"); });
  t.frames();
  EXPECT_FALSE(TrafficManager::instance.alive());

  TrafficFxWorld lone;
  auto& cameraless = lone.world.add<TrafficManager>(lone.object("Traffic"));
  lone.frames();
  EXPECT_FALSE(TrafficManager::instance.alive());
  EXPECT_FALSE(cameraless.player.alive());
  // `log` collects from both worlds: one error from the step that threw, one from the world
  // without a camera.
  EXPECT_EQ(log.messages("error").size(), 2u);
}

// The objects a world makes over `seconds`, in order.
std::vector<std::pair<std::string, vec3>> spawned(TrafficFxWorld& w, float seconds) {
  // Takes everything past the old count as new, which works only while new objects are appended
  // and none is removed during the run.
  const auto before = w.world.objects().size();
  // The cast truncates, so pass whole frames: 5.0 / 0.25 gives 20.
  w.frames(static_cast<int>(seconds / TrafficFxWorld::kFrameSeconds));
  std::vector<std::pair<std::string, vec3>> made;
  const auto now = w.world.objects();
  for (std::size_t i = before; i < now.size(); ++i) {
    EXPECT_TRUE(now[i]->active());
    made.emplace_back(now[i]->name(), now[i]->position());
  }
  return made;
}

// Two vehicle prototypes, one person prototype and three spawn points, the prototypes kept
// inactive.
void stock(TrafficFxWorld& w, TrafficManager& m) {
  // Prototypes lie at y = -100 and spawn points at y = 0, so the height of a spawned object shows
  // whether it was moved to a point.
  for (const char* name : {"Sedan", "Van", "Walker"}) {
    Object& prototype = w.object(name, {0, -100, 0});
    prototype.set_active(false);
    (name[0] == 'W' ? m.people_prototypes : m.vehicle_prototypes).push_back(&prototype);
  }
  for (float x : {10.0f, 20.0f, 30.0f}) m.spawn_points.push_back(&w.object("Point", {x, 0, 0}));
  m.spawn_interval = 0.5f;
  m.max_vehicles = 2;
  m.max_people = 1;
}

TEST_F(Traffic, TheSpawnerFillsUpToTheMaximaAndRefillsWhatOthersTakeAway) {
  stock(t, manager);
  // Five seconds hold ten intervals of 0.5 s, so a total of three comes from the maxima of 2 and 1
  // and not from lack of time.
  const auto first = spawned(t, 5.0f);
  EXPECT_EQ(first.size(), 3u);
  EXPECT_EQ(manager.live_vehicles, 2);
  EXPECT_EQ(manager.live_people, 1);
  for (const auto& [name, position] : first) EXPECT_EQ(position.y, 0.0f) << name;

  --manager.live_vehicles;  // as a respawner does when it removes a vehicle
  // People are still at their maximum, so the single refill has to be a vehicle.
  const auto refill = spawned(t, 5.0f);
  ASSERT_EQ(refill.size(), 1u);
  EXPECT_NE(refill[0].first, "Walker");
  EXPECT_EQ(manager.live_vehicles, 2);
}

TEST_F(Traffic, TheSameSeedSpawnsTheSameTraffic) {
  stock(t, manager);
  // Raised so that the maxima don't cut the run short: ten seconds are 20 intervals, and 40
  // objects come of them.
  manager.max_vehicles = manager.max_people = 50;
  TrafficFxWorld again;
  again.world.add<FollowCamera>(again.object("Camera")).set_enabled(false);
  auto& twin = again.world.add<TrafficManager>(again.object("Traffic"));
  stock(again, twin);
  twin.max_vehicles = twin.max_people = 50;
  const auto first = spawned(t, 10.0f);
  EXPECT_EQ(first.size(), 40u);
  // Names, positions and order must all match exactly, with no tolerance.
  EXPECT_EQ(first, spawned(again, 10.0f));
}

TEST(VehicleStatus, ReadFromScenesAsANumberFromZeroToThree) {
  const std::string scene = R"({"objects": [{"id": "car", "name": "Car", "components": [
      {"type": "Vehicle", "fields": {"status": STATUS}}]}]})";
  auto with = [&](const std::string& status) {
    std::string text = scene;
    // The search is case-sensitive, so it passes over the key "status" and finds the six-letter
    // placeholder, which stands without quotes and so becomes a JSON number.
    text.replace(text.find("STATUS"), 6, status);
    return parse_scene(text, "Street", "scenes/Street.json", traffic_fx_types());
  };
  EXPECT_EQ(with("3").objects[0].components[0].fields["status"], 3);
  // Caught by hand because the message matters too: it has to name the field and the accepted
  // range.
  try {
    with("4");
    FAIL() << "status 4 was accepted";
  } catch (const SceneError& error) {
    EXPECT_THAT(error.what(), HasSubstr("status"));
    EXPECT_THAT(error.what(), HasSubstr("expected a vehicle status from 0 to 3"));
  }
}

}  // namespace
}  // namespace velmaro::testing
