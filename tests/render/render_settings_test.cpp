// The look from config/render.json: the project's file reads, and a bad entry is one error
// naming the file and the key.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/render/render_settings.h"

namespace velmaro::render {
namespace {

using ::testing::HasSubstr;

// Parses the file anew on each call, so a caller may alter the result without touching what the
// next caller gets.
nlohmann::json project_file() {
  std::ifstream in(std::string(VELMARO_SOURCE_DIR) + "/config/render.json");
  return nlohmann::json::parse(in);
}

TEST(RenderSettings, TheProjectsFileReadsWithTheBarrierAndCarouselMotions) {
  const RenderSettings settings = read_render_settings(project_file());
  // The tolerance leaves room for float rounding in a unit vector.
  EXPECT_NEAR(glm::length(settings.sun_direction), 1.0f, 1e-5f);
  // ASSERT stops the test here, because at() on the next line would throw for a missing key.
  ASSERT_TRUE(settings.state_motions.count("Open"));
  EXPECT_GT(settings.state_motions.at("Open").seconds, 0.0f);
  ASSERT_TRUE(settings.state_motions.count("Spin"));
  // Either sign passes, as a spin may turn both ways, whereas the seconds above must be positive.
  EXPECT_NE(settings.state_motions.at("Spin").degrees_per_second, 0.0f);
}

// Each case spoils one value of the project's own file, so everything else in it stays valid and
// the error can come only from that value.
TEST(RenderSettings, BadEntriesNameFileAndKey) {
  struct Case {
    // A JSON Pointer from the root of the file, with a slash before each key. The messages name
    // the same path without the leading slash.
    const char* pointer;
    nlohmann::json value;  // null removes the key
    const char* message;
  };
  // The render_scale cases fall on both sides of the range: 0.1 is below the minimum of 0.25 and
  // 1.5 is above the maximum. The msaa cases each break the rule in another way: 3 is whole but
  // not on the list, 0 is not the way to say off, and 4.5 is not whole.
  const Case cases[] = {
      {"/fog_start", nullptr, "config/render.json: fog_start: missing"},
      {"/fog_start", 1.5, "fog_start: expected a number in [0"},
      {"/sun_direction", {0, 0, 0}, "sun_direction: must not be zero"},
      {"/sky_zenith", {0.5, 0.5}, "sky_zenith: expected 3 numbers"},
      {"/skin_material", 3, "skin_material: expected a material name"},
      {"/state_motions/Open/axis", nullptr, "state_motions/Open/axis: missing"},
      {"/state_motions/Spin/degrees_per_second", 1e9, "degrees_per_second: expected a number"},
      {"/render_scale", nullptr, "config/render.json: render_scale: missing"},
      {"/render_scale/Low", 0.1, "render_scale/Low: expected a number in [0.25"},
      {"/render_scale/Low", 1.5, "render_scale/Low: expected a number in [0.25"},
      {"/render_scale/Low", "half", "render_scale/Low: expected a number"},
      {"/stretch_filter", nullptr, "config/render.json: stretch_filter: missing"},
      {"/stretch_filter/Low", "cubic", "stretch_filter/Low: expected \"nearest\" or \"linear\""},
      {"/depth_prepass", 1, "depth_prepass: expected an object"},
      {"/depth_prepass/Low", "yes", "depth_prepass/Low: expected true or false"},
      {"/msaa", nullptr, "config/render.json: msaa: missing"},
      {"/msaa/Ultra", 3, "msaa/Ultra: expected a sample count of 1 (off), 2, 4 or 8"},
      {"/msaa/Ultra", 0, "msaa/Ultra: expected a sample count"},
      {"/msaa/Ultra", 4.5, "msaa/Ultra: expected a sample count"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    nlohmann::json root = project_file();
    const nlohmann::json::json_pointer at(c.pointer);
    // A key is erased through its parent: "/state_motions/Open/axis" splits into the object at
    // "/state_motions/Open" and the key "axis". For a top-level key such as "/fog_start" the
    // parent is the root itself.
    if (c.value.is_null())
      root.at(at.parent_pointer()).erase(at.back());
    else
      root[at] = c.value;
    try {
      read_render_settings(root);
      ADD_FAILURE() << "read without an error";
    } catch (const std::runtime_error& error) {
      // Exceptions of nlohmann::json do not derive from std::runtime_error, so a raw JSON error
      // would escape this handler and fail the test. The reader has to report bad entries in its
      // own words.
      EXPECT_THAT(error.what(), HasSubstr(c.message));
    }
  }
}

// Every quality level of config/device.json needs a scale, a stretch filter, a pre-pass and an
// msaa entry, and every entry a level, so that a renamed level is one clear error when the window
// opens rather than a level drawn wrongly.
TEST(RenderSettings, LevelLooksFollowTheDevicesQualityLevels) {
  std::ifstream in(std::string(VELMARO_SOURCE_DIR) + "/config/device.json");
  const auto levels = nlohmann::json::parse(in)["quality_levels"].get<std::vector<std::string>>();
  const RenderSettings project = read_render_settings(project_file());
  // The looks come in the order of the level names, lowest first, which is why front() and back()
  // below stand for the lowest and the top level.
  const std::vector<LevelLook> looks = level_looks(project, levels);
  ASSERT_EQ(looks.size(), levels.size());
  EXPECT_EQ(looks.back().render_scale, 1.0f) << "the top level draws at full size";
  EXPECT_LT(looks.front().render_scale, 1.0f) << "the lowest level draws fewer pixels";

  // Each copy is spoiled in one table only, with a different level each time, so the message has
  // to name both the right table and the right level.
  RenderSettings missing = project;
  missing.render_scale.erase("Medium");
  RenderSettings no_filter = project;
  no_filter.stretch_filter.erase("Low");
  RenderSettings extra = project;
  // The opposite fault: an entry without a level, where the other three are levels without an
  // entry.
  extra.depth_prepass.emplace("Potato", true);
  RenderSettings no_samples = project;
  no_samples.msaa.erase("High");
  const std::pair<RenderSettings, const char*> cases[] = {
      {no_samples, "msaa: no entry for the quality level \"High\""},
      {missing, "render_scale: no entry for the quality level \"Medium\""},
      {no_filter, "stretch_filter: no entry for the quality level \"Low\""},
      {extra, "depth_prepass/Potato: config/device.json has no such quality level"},
  };
  for (const auto& [settings, message] : cases) {
    SCOPED_TRACE(message);
    try {
      level_looks(settings, levels);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_THAT(error.what(), HasSubstr(message));
    }
  }
}

}  // namespace
}  // namespace velmaro::render
