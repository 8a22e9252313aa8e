// A game running a scene of its own with the renderer drawing it offscreen, and the golden
// images its pictures are held against (tests/render/golden/; scripts/refresh-golden writes
// them anew when a change of look is meant).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/render/image.h"
#include "platform/render/world_renderer.h"
#include "tests/game/game_fixture.h"
#include "tests/render/gles_test_context.h"

namespace velmaro::testing {

inline const std::filesystem::path kGoldenDir =
    std::filesystem::path(VELMARO_SOURCE_DIR) / "tests/render/golden";

class RenderedGame {
 public:
  RenderedGame(const std::string& scene, int width, int height,
               const std::filesystem::path& scene_dir = std::filesystem::path(VELMARO_SOURCE_DIR) /
                                                        "tests/render/scenes")
      : gl_(width, height), game_(options(scene, scene_dir)) {
    renderer_ = render::WorldRenderer::from_settings(game_.services().settings());
    if (!game_.start()) throw std::runtime_error("scene " + scene + " does not load");
  }

  HeadlessGame& game() { return game_; }
  World& world() { return game_.world(); }
  render::WorldRenderer& renderer() { return *renderer_; }
  const render::FrameStats& stats() const { return stats_; }

  // Draws the world as it is now, at the render scale, and reads the picture back.
  render::Image picture(float scale = 1.0f) {
    stats_ = renderer_->draw(game_.world(), gl_.width(), gl_.height(), scale);
    return render::read_framebuffer(gl_.width(), gl_.height());
  }

 private:
  static GameOptions options(const std::string& scene, const std::filesystem::path& dir) {
    GameOptions made = test_options("render-" + scene, scene);
    made.scene_dir = dir;
    return made;
  }
  GlesTestContext gl_;
  HeadlessGame game_;
  std::unique_ptr<render::WorldRenderer> renderer_;
  render::FrameStats stats_;
};

// Holds `picture` against golden/NAME.png: at most 1% of the pixels may be more than 12 levels
// off in a channel (driver and compiler differences), no more. With VELMARO_REFRESH_GOLDEN
// set, writes the golden image instead. A failing picture is kept beside the build for a look.
inline void expect_golden(const render::Image& picture, const std::string& name) {
  const auto golden = kGoldenDir / (name + ".png");
  if (std::getenv("VELMARO_REFRESH_GOLDEN")) {
    render::write_png(picture, golden);
    return;
  }
  ASSERT_TRUE(std::filesystem::exists(golden))
      << golden << " is missing; scripts/refresh-golden writes it";
  const render::Image expected = render::read_png(golden);
  const auto difference = render::compare_images(picture, expected, 12);
  const bool same = render::images_match(picture, expected, 12, 0.01);
  if (!same) render::write_png(picture, std::filesystem::current_path() / (name + ".actual.png"));
  EXPECT_TRUE(same) << name << ": " << difference.differing_pixels << " pixels differ (largest "
                    << difference.largest_channel_difference << "); the picture is in " << name
                    << ".actual.png in the build folder";
}

}  // namespace velmaro::testing
