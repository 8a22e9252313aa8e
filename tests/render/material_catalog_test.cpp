// Materials from config: the project's file reads, values land where they belong, and every
// kind of bad entry is refused with the file and the key in the message.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/packages/material_catalog.h"
#include "platform/packages/mesh_kind.h"

namespace velmaro {
namespace {

using ::testing::HasSubstr;

// Wraps the entries in the root object that read() expects, so a case about one material spells
// out only that material. Cases about the root itself build it by hand.
nlohmann::json materials(const nlohmann::json& entries) {
  return {{"materials", entries}};
}

// The parser throws on a stream that did not open, so a missing file fails the test as well. Each
// name goes into its failure message, and one run reports every missing material.
TEST(MaterialCatalog, TheProjectsFileReadsWithDefaultAndTheScrollingMaterials) {
  std::ifstream in(std::string(VELMARO_SOURCE_DIR) + "/config/materials.json");
  const auto catalog = MaterialCatalog::read(nlohmann::json::parse(in));
  for (const char* name : {"Default", "Water", "BillboardAds", "NewsTicker"})
    EXPECT_NE(catalog.find(name), nullptr) << name;
}

// nlohmann::json turns a braced list into an object when each element is a pair that starts with a
// string, and into an array otherwise. So {"color", {0.1, 0.2, 0.3}} is a key with an array of
// three, and the extra braces around a lone pair are what make it an object.
TEST(MaterialCatalog, ReadsEveryKeyAndFallsBackOnDefault) {
  const auto catalog = MaterialCatalog::read(materials({{"Default", {{"color", {0.5, 0.5, 0.5}}}},
                                                        {"Road",
                                                         {{"color", {0.1, 0.2, 0.3}},
                                                          {"texture", "road"},
                                                          {"texture_scale", {2, 8}},
                                                          {"texture_offset", {0.25, -1}},
                                                          {"emissive", {0, 0.5, 0}}}},
                                                        {"Facade",
                                                         {{"color", {0.5, 0.5, 0.5}},
                                                          {"texture", "windows"},
                                                          {"texture_metres", {3, 3.5}},
                                                          {"texture_filter", "nearest"}}}}));
  const MaterialLook& road = catalog.look("Road");
  EXPECT_EQ(road.color, vec3(0.1f, 0.2f, 0.3f));
  EXPECT_EQ(road.texture, TextureKind::road);
  // The two components differ, here and in the offset, so a swap of x and y would show.
  EXPECT_EQ(road.texture_scale, vec2(2, 8));
  EXPECT_EQ(road.texture_offset, vec2(0.25f, -1));
  EXPECT_EQ(road.emissive, vec3(0, 0.5f, 0));
  // Road sets no texture_metres, and zero marks that. A file cannot give zero itself, as the
  // accepted range starts at 0.1.
  EXPECT_EQ(road.texture_metres, vec2(0.0f));
  EXPECT_EQ(catalog.look("Facade").texture_metres, vec2(3, 3.5f));
  EXPECT_EQ(road.filter, TextureFilter::linear);
  EXPECT_EQ(catalog.look("Facade").filter, TextureFilter::nearest);
  // An unknown name gets Default's look from look() but null from find(), so only find() tells a
  // caller that the material is absent.
  EXPECT_EQ(catalog.look("Nowhere").color, vec3(0.5f));
  EXPECT_EQ(catalog.find("Nowhere"), nullptr);
}

TEST(MaterialCatalog, BadEntriesNameFileAndKey) {
  // A valid entry, for the cases whose fault lies elsewhere in the document.
  const nlohmann::json grey = {{"color", {0.5, 0.5, 0.5}}};
  struct Case {
    nlohmann::json root;
    const char* message;
  };
  // Each document has one fault, since the first error thrown ends the read. The colours show the
  // separate checks: {1, 1} has the wrong count, {1, "a", 1} the right count but a string in it,
  // and {1, 2, 1} three numbers of which 2 is out of range.
  const Case cases[] = {
      {nlohmann::json::array(), "config/materials.json: /materials must be an object"},
      {materials({{"Road", grey}}), "/materials/Default: missing"},
      {{{"materials", {{"Default", grey}}}, {"material", 1}},
       "config/materials.json: /material: unknown key"},
      {materials({{"Default", 3}}), "/materials/Default must be an object"},
      {materials({{"Default", nlohmann::json::object()}}), "/materials/Default/color: missing"},
      {materials({{"Default", {{"color", {1, 1}}}}}), "/materials/Default/color: expected 3"},
      {materials({{"Default", {{"color", {1, 2, 1}}}}}), "/Default/color: each number must lie"},
      {materials({{"Default", {{"color", {1, "a", 1}}}}}), "/Default/color: expected 3 numbers"},
      {materials({{"Default", {{"color", {1, 1, 1}}, {"texture", "marble"}}}}),
       "/Default/texture: unknown texture \"marble\""},
      {materials({{"Default", {{"color", {1, 1, 1}}, {"colour", {1, 1, 1}}}}}),
       "/Default/colour: unknown key"},
      {materials({{"Default", {{"color", {1, 1, 1}}, {"texture_scale", {1e30, 1}}}}}),
       "/Default/texture_scale: each number must lie in [-10000, 10000]"},
      {materials({{"Default", {{"color", {1, 1, 1}}, {"texture_metres", {0, 3}}}}}),
       "/Default/texture_metres: each number must lie in [0.1, 1000]"},
      {materials({{"Default", {{"color", {1, 1, 1}}, {"texture_filter", "cubic"}}}}),
       "/Default/texture_filter: expected \"linear\" or \"nearest\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root.dump());
    try {
      MaterialCatalog::read(c.root);
      // Reached only if read() returned. The failure is not fatal, so the remaining cases still
      // run.
      ADD_FAILURE() << "read without an error";
    } catch (const MaterialConfigError& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.message));
    }
  }
}

TEST(MeshKind, SceneValuesReadByNameAndUnknownOnesAreRefused) {
  EXPECT_EQ(mesh_kind_from_name(""), MeshKind::none);
  EXPECT_EQ(mesh_kind_from_name("horse"), MeshKind::horse);
  // Names are matched by case: "box" is a mesh, "Box" is not.
  EXPECT_EQ(mesh_kind_from_name("Box"), std::nullopt);
  // Answers that no object exists, so the results below can rest on the value alone and not on a
  // scene.
  struct NoRefs : SceneRefs {
    bool has_object(const std::string&) const override { return false; }
    bool object_has(const std::string&,
                    const std::function<bool(const Component&)>&) const override {
      return false;
    }
    Object* object(const std::string&) const override { return nullptr; }
  } refs;
  EXPECT_THAT(FieldCodec<MeshKind>::check("pyramid", refs),
              HasSubstr("unknown mesh \"pyramid\"; expected one of \"\", \"box\""));
  // A value that is not a string gets a message of its own, without the list of names.
  EXPECT_THAT(FieldCodec<MeshKind>::check(3, refs), HasSubstr("expected a mesh name"));
}

}  // namespace
}  // namespace velmaro
