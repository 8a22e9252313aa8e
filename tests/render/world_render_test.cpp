// The renderer's pictures of a small scene: every primitive, the figures, a scrolling
// billboard and a fountain of particles, held against a golden image; what the far clip,
// the time scale and the particle system change in them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/camera.h"
#include "platform/engine/log.h"
#include "platform/packages/particle_system.h"
#include "platform/packages/renderer.h"
#include "tests/render/render_fixture.h"

namespace velmaro::testing {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 90;

TEST(WorldRender, TheTestSceneMatchesItsGoldenImage) {
  RenderedGame scene("RenderTest", kWidth, kHeight);
  scene.game().run_frames(30);
  const render::Image picture = scene.picture();
  expect_golden(picture, "render_test");
  EXPECT_GE(scene.stats().objects_drawn, 12);
  EXPECT_GT(scene.stats().particles, 0);
  // One call for the sky, one for the particles, one for each mesh and material in view.
  EXPECT_LE(scene.stats().draw_calls, 24);
}

// The game's own scenes as a player first sees them: the menu, the city from the start point
// and the home.
TEST(WorldRender, TheGamesScenesMatchTheirGoldenImages) {
  for (const char* scene : {"ToMenu", "City", "ToHome1"}) {
    SCOPED_TRACE(scene);
    LogCapture quiet;  // a scene opened on its own misses the menu's long-lived objects
    RenderedGame game(scene, 320, 180, std::filesystem::path(VELMARO_SOURCE_DIR) / "scenes");
    game.game().run_frames(60);
    std::string name = scene;
    expect_golden(game.picture(), "scene_" + name);
    EXPECT_GT(game.stats().objects_drawn, 5);
  }
}

TEST(WorldRender, AtHalfScaleTheSceneIsOnlySofterAndAFullScaleDrawAfterItIsUnchanged) {
  RenderedGame scene("RenderTest", kWidth, kHeight);
  scene.game().run_frames(30);
  const render::Image full = scene.picture();
  const render::Image half = scene.picture(0.5f);
  ASSERT_EQ(half.width, kWidth);
  EXPECT_GT(render::compare_images(full, half, 12).differing_pixels, kWidth * kHeight / 50)
      << "drawn at full size";
  // Small things lose detail at a quarter of the pixels; the rest only softens.
  EXPECT_LE(render::blurred_difference(full, half, 10), 4.0) << "not the same picture";
  EXPECT_EQ(render::compare_images(full, scene.picture(), 0).differing_pixels, 0);
}

// The pre-pass and the naive path change what is sent, not what is seen; a nearest stretch
// keeps the scaled picture's pixels where a linear one blends them.
TEST(WorldRender, ThePrepassAndTheNaivePathDrawTheSamePictureAndTheStretchFilterIsAsAsked) {
  RenderedGame scene("RenderTest", kWidth, kHeight);
  scene.game().run_frames(30);
  const render::Image plain = scene.picture();
  const int plain_calls = scene.stats().draw_calls;
  auto draw = [&](const render::LevelLook& look) {
    scene.renderer().draw(scene.world(), kWidth, kHeight, look);
    return render::read_framebuffer(kWidth, kHeight);
  };
  const render::Image prepassed = draw({.depth_prepass = true});
  EXPECT_EQ(render::compare_images(plain, prepassed, 2).differing_pixels, 0);
  scene.renderer().set_naive(true);
  const render::Image naive = scene.picture();
  EXPECT_GT(scene.stats().draw_calls, plain_calls);
  EXPECT_EQ(scene.stats().objects_culled, 0) << "the naive path culls nothing";
  scene.renderer().set_naive(false);
  EXPECT_TRUE(render::images_match(plain, naive, 2, 0.002));

  const render::Image nearest =
      draw({.render_scale = 0.5f, .stretch = render::StretchFilter::nearest});
  const render::Image linear =
      draw({.render_scale = 0.5f, .stretch = render::StretchFilter::linear});
  // Nearest: each 2 x 2 block of the window repeats one pixel of the half-size picture.
  int repeated = 0, blocks = 0;
  for (int y = 0; y + 1 < kHeight; y += 2)
    for (int x = 0; x + 1 < kWidth; x += 2, ++blocks)
      repeated += nearest.pixel(x, y) == nearest.pixel(x + 1, y + 1) &&
                  nearest.pixel(x, y) == nearest.pixel(x + 1, y);
  EXPECT_EQ(repeated, blocks);
  EXPECT_GT(render::compare_images(nearest, linear, 4).differing_pixels, kWidth * kHeight / 50);
  EXPECT_LE(render::blurred_difference(nearest, linear, 10), 4.0);
}

// Multisampling blends the pixels along edges and leaves the faces between them as they were;
// a sample count above the driver's maximum is capped rather than refused.
TEST(WorldRender, MultisamplingSmoothsOnlyTheEdges) {
  RenderedGame scene("RenderTest", kWidth, kHeight);
  scene.game().run_frames(30);
  auto draw = [&](const render::LevelLook& look) {
    scene.renderer().draw(scene.world(), kWidth, kHeight, look);
    return render::read_framebuffer(kWidth, kHeight);
  };
  const render::Image plain = draw({});
  const render::Image smooth = draw({.msaa = 4});
  const int changed = render::compare_images(plain, smooth, 8).differing_pixels;
  EXPECT_GT(changed, kWidth * kHeight / 200) << "no edge was smoothed";
  EXPECT_LT(changed, kWidth * kHeight / 5) << "more than the edges changed";
  EXPECT_LE(render::blurred_difference(plain, smooth, 10), 3.0);
  EXPECT_EQ(render::compare_images(plain, draw({}), 0).differing_pixels, 0);

  const render::LevelLook half{.render_scale = 0.5f, .stretch = render::StretchFilter::nearest};
  const render::Image half_plain = draw(half);
  render::LevelLook half_many = half;
  half_many.msaa = 64;
  const render::Image half_smooth = draw(half_many);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  EXPECT_GT(render::compare_images(half_plain, half_smooth, 8).differing_pixels, 0);
  EXPECT_LE(render::blurred_difference(plain, half_smooth, 10), 4.0);
  EXPECT_EQ(render::compare_images(half_plain, draw(half), 0).differing_pixels, 0)
      << "the samples outlived the level that had them";
}

TEST(WorldRender, ALowerFarClipRemovesTheDistantBlock) {
  RenderedGame scene("RenderTest", kWidth, kHeight);
  scene.game().run_frames(2);
  Renderer& far_block = scene.world().find_object("FarBlock")->get<Renderer>();
  // What the block adds to the picture: the pixels that change when it is hidden.
  auto block_footprint = [&] {
    far_block.set_enabled(true);
    const render::Image with = scene.picture();
    const int culled = scene.stats().objects_culled;
    far_block.set_enabled(false);
    const render::Image without = scene.picture();
    far_block.set_enabled(true);
    return std::pair(render::compare_images(with, without, 0).differing_pixels, culled);
  };
  const auto [seen, culled_far] = block_footprint();
  EXPECT_GT(seen, 20);
  scene.world().main_camera()->far_clip = 60.0f;
  const auto [left, culled_near] = block_footprint();
  EXPECT_EQ(left, 0);
  EXPECT_GT(culled_near, culled_far);
}

TEST(WorldRender, AScrollingTextureMovesAndAPausedGameHoldsItStill) {
  RenderedGame scene("RenderTest", kWidth, kHeight);
  // Only the billboard may move: the fountain stops and the walker is hidden.
  scene.world().find_object("Fountain")->get<ParticleSystem>().stop();
  scene.world().find_object("Walker")->get<Renderer>().set_enabled(false);
  scene.game().run_frames(2);
  const render::Image before = scene.picture();
  scene.game().run_frames(20);
  const render::Image moved = scene.picture();
  EXPECT_GT(render::compare_images(before, moved, 12).differing_pixels, 20);

  scene.world().time().set_scale(0.0f);
  scene.game().run_frames(1);
  const render::Image paused = scene.picture();
  scene.game().run_frames(20);
  EXPECT_EQ(render::compare_images(paused, scene.picture(), 0).differing_pixels, 0);
}

TEST(WorldRender, APlayingParticleSystemShowsSprites) {
  RenderedGame scene("RenderTest", kWidth, kHeight);
  auto& fountain = scene.world().find_object("Fountain")->get<ParticleSystem>();
  scene.game().run_frames(30);
  const render::Image playing = scene.picture();
  EXPECT_GT(scene.stats().particles, 20);

  scene.world().time().set_scale(0.0f);  // the rest of the picture holds still
  const render::Image still = scene.picture();
  fountain.stop();
  const render::Image stopped = scene.picture();
  EXPECT_EQ(scene.stats().particles, 0);
  EXPECT_EQ(render::compare_images(playing, still, 0).differing_pixels, 0);
  EXPECT_GT(render::compare_images(still, stopped, 12).differing_pixels, 15);
}

TEST(WorldRender, AFloodOfParticlesIsHeldToTheBudget) {
  RenderedGame scene("RenderTest", kWidth, kHeight);
  auto& fountain = scene.world().find_object("Fountain")->get<ParticleSystem>();
  fountain.rate = 1e17f;  // past where a double counts in ones
  fountain.lifetime = 1e6f;
  scene.game().run_frames(30);
  scene.picture();
  const int budget = render::read_render_settings(scene.game().services().settings().file("render"))
                         .max_particles_per_system;
  EXPECT_EQ(scene.stats().particles, budget);
}

TEST(WorldRender, AnOpeningBarrierLiftsItsArmAndLeavesItsPostAndTransformsAlone) {
  RenderedGame scene("PropTest", kWidth, kHeight);
  scene.game().run_frames(2);
  const render::Image closed = scene.picture();
  Object& arm = *scene.world().find_object("GateArm");
  const quat rest = arm.local_rotation();
  scene.game().run_frames(15);  // still closed
  EXPECT_EQ(render::compare_images(closed, scene.picture(), 0).differing_pixels, 0);
  scene.game().run_frames(150);  // opened and lifted
  const render::Image open = scene.picture();
  EXPECT_GT(render::compare_images(closed, open, 12).differing_pixels, 100);
  EXPECT_EQ(arm.local_rotation(), rest);
  // The post, left of the middle below the pivot, stands where it stood.
  for (int y = 54; y < 64; ++y) EXPECT_EQ(closed.pixel(50, y), open.pixel(50, y)) << y;
}

}  // namespace
}  // namespace velmaro::testing
