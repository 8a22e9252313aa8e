/*
 * Checks a texture that scrolls with game time and a particle effect that starts along with its
 * object. The tests build a small world, add the components, step it by whole frames and read the
 * result from the renderer or the particle systems. Where a test leaves the scroll speeds alone,
 * the offset on each axis is half the game time in seconds.
 */
#include <gtest/gtest.h>

#include "platform/packages/particle_system.h"
#include "platform/packages/renderer.h"
#include "tests/traffic_fx/traffic_fx_world.h"
#include "traffic_fx/particle_play.h"
#include "traffic_fx/scroll.h"

namespace velmaro::testing {
namespace {

struct Scrolling : ::testing::Test {
  TrafficFxWorld t;
  Object& road = t.object("Road");
  Renderer& renderer = t.world.add<Renderer>(road);
  Scroll& scroll = t.world.add<Scroll>(road);

  Scrolling() { renderer.material_name = "Asphalt"; }
  vec2 offset() { return renderer.material_in_use().main_texture_offset; }
  // Turns seconds into a number of frames, so frames still run when the time scale is 0 and game
  // time stands still.
  void run_seconds(float seconds) {
    t.frames(static_cast<int>(seconds / TrafficFxWorld::kFrameSeconds));
  }
};

TEST_F(Scrolling, TheOffsetIsGameTimeTimesSpeed) {
  struct Case {
    float speed_x, speed_y;
    vec2 at_ten_seconds;
  };
  for (const Case& c :
       {Case{0.5f, 0.5f, {5, 5}}, Case{0.5f, 0.0f, {5, 0}}, Case{-0.5f, -2.0f, {-5, -20}}}) {
    SCOPED_TRACE(::testing::Message() << "speeds " << c.speed_x << ", " << c.speed_y);
    // A new world for each case starts game time at zero. Its 40 frames make ten seconds, so a
    // speed of -2 gives an offset of -20.
    TrafficFxWorld w;
    auto& own = w.world.add<Renderer>(w.object("Road"));
    auto& s = w.world.add<Scroll>(own.object());
    s.scrollSpeed_X = c.speed_x;
    s.scrollSpeed_Y = c.speed_y;
    w.frames(40);
    EXPECT_EQ(own.material().main_texture_offset, c.at_ten_seconds);
  }
}

TEST_F(Scrolling, StandsStillWhileTheGameIsPausedAndGoesOnFromThere) {
  run_seconds(4.0f);
  EXPECT_EQ(offset(), vec2(2, 2));
  t.world.time().set_scale(0.0f);
  run_seconds(10.0f);
  EXPECT_EQ(offset(), vec2(2, 2));
  t.world.time().set_scale(1.0f);
  t.frames(1);
  // Four seconds before the pause and one quarter-second frame after it make 4.25, and 4.25 * 0.5
  // = 2.125. The paused frames cause no jump.
  EXPECT_EQ(offset(), vec2(2.125f, 2.125f));
}

TEST_F(Scrolling, OnlyItsOwnRendererMoves) {
  Renderer& kerb = t.world.add<Renderer>(t.object("Kerb"));
  kerb.material_name = "Asphalt";
  Renderer& late = t.world.add<Renderer>(t.object("Late"));
  late.material_name = "Asphalt";
  late.shared_material().main_texture_offset = {0.25f, 0};  // before Scroll copies it

  run_seconds(2.0f);
  EXPECT_TRUE(renderer.has_own_material());
  // The result is (1, 1) and not (1.25, 1): the offset is set from the time, not added to what the
  // material held.
  EXPECT_EQ(renderer.material().main_texture_offset, vec2(1, 1));
  // Kerb shows the 0.25 that was written through Late, because the two share one material.
  EXPECT_EQ(kerb.material_in_use().main_texture_offset, vec2(0.25f, 0));
  EXPECT_EQ(&kerb.shared_material(), &late.shared_material());
  EXPECT_FALSE(kerb.has_own_material());
  EXPECT_EQ(road.get<Renderer>().dump_state()["texture_offset"], nlohmann::json({1.0, 1.0}));
}

TEST_F(Scrolling, WithoutARendererEachFrameEndsWithAnError) {
  LogCapture log;
  Object& bare = t.object("Bare");
  t.world.add<Scroll>(bare);
  t.frames(2);
  // One error for each of the two frames; the fixture's own Scroll has a renderer and adds none.
  EXPECT_EQ(log.messages("error").size(), 2u);
}

// An effect with a child effect and a grandchild effect.
struct StartUpEffect : ::testing::Test {
  TrafficFxWorld t;
  Object& fire = t.object("Fire");
  Object& smoke = t.world.create_object("Smoke", &fire);
  Object& embers = t.world.create_object("Embers", &smoke);
  ParticleSystem& fire_effect = t.world.add<ParticleSystem>(fire);
  ParticleSystem& smoke_effect = t.world.add<ParticleSystem>(smoke);
  ParticleSystem& ember_effect = t.world.add<ParticleSystem>(embers);
};

TEST_F(StartUpEffect, StartsOnceWithItsChildren) {
  auto& play = t.world.add<Particle_play>(fire);
  t.frames();
  for (const ParticleSystem* effect : {&fire_effect, &smoke_effect, &ember_effect}) {
    EXPECT_TRUE(effect->is_playing());
    EXPECT_EQ(effect->plays(), 1);
  }
  // Switching the component off and on again must not restart the effect, which would raise the
  // count to 2.
  play.set_enabled(false);
  t.frames();
  play.set_enabled(true);
  t.frames();
  EXPECT_EQ(fire_effect.plays(), 1);
  EXPECT_EQ(fire_effect.dump_state()["playing"], true);
}

TEST(StartUpEffectWithoutItsOwnSystem, StartsNothingAndLogs) {
  TrafficFxWorld t;
  LogCapture log;
  Object& torch = t.object("Torch");
  auto& flame = t.world.add<ParticleSystem>(t.world.create_object("Flame", &torch));
  t.world.add<Particle_play>(torch);
  t.frames();
  // Flame has a system of its own, yet it stays off because the object holding Particle_play has
  // none.
  EXPECT_FALSE(flame.is_playing());
  EXPECT_EQ(log.messages("error").size(), 1u);
}

}  // namespace
}  // namespace velmaro::testing
