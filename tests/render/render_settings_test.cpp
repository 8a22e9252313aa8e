// The look from config/render.json: the project's file reads, and a bad entry is one error
// naming the file and the key.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/render/render_settings.h"

namespace velmaro::render {
namespace {

using ::testing::HasSubstr;

nlohmann::json project_file() {
  std::ifstream in(std::string(VELMARO_SOURCE_DIR) + "/config/render.json");
  return nlohmann::json::parse(in);
}

TEST(RenderSettings, TheProjectsFileReadsWithTheBarrierAndCarouselMotions) {
  const RenderSettings settings = read_render_settings(project_file());
  EXPECT_NEAR(glm::length(settings.sun_direction), 1.0f, 1e-5f);
  ASSERT_TRUE(settings.state_motions.count("Open"));
  EXPECT_GT(settings.state_motions.at("Open").seconds, 0.0f);
  ASSERT_TRUE(settings.state_motions.count("Spin"));
  EXPECT_NE(settings.state_motions.at("Spin").degrees_per_second, 0.0f);
}

TEST(RenderSettings, BadEntriesNameFileAndKey) {
  struct Case {
    const char* pointer;
    nlohmann::json value;  // null removes the key
    const char* message;
  };
  const Case cases[] = {
      {"/fog_start", nullptr, "config/render.json: fog_start: missing"},
      {"/fog_start", 1.5, "fog_start: expected a number in [0"},
      {"/sun_direction", {0, 0, 0}, "sun_direction: must not be zero"},
      {"/sky_zenith", {0.5, 0.5}, "sky_zenith: expected 3 numbers"},
      {"/skin_material", 3, "skin_material: expected a material name"},
      {"/state_motions/Open/axis", nullptr, "state_motions/Open/axis: missing"},
      {"/state_motions/Spin/degrees_per_second", 1e9, "degrees_per_second: expected a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    nlohmann::json root = project_file();
    const nlohmann::json::json_pointer at(c.pointer);
    if (c.value.is_null())
      root.at(at.parent_pointer()).erase(at.back());
    else
      root[at] = c.value;
    try {
      read_render_settings(root);
      ADD_FAILURE() << "read without an error";
    } catch (const std::runtime_error& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.message));
    }
  }
}

}  // namespace
}  // namespace velmaro::render
