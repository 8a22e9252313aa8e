/*
 * Checks how the JSON physics configuration is read, from the shipped file, from a small valid
 * text held in memory, and from a table of bad texts. The parser is given the text together with a
 * file name to quote in errors, so the bad cases need no files on disk. Bad input must end in a
 * PhysicsError whose message gives the file first and then the key at fault. The valid text is
 * checked through the layer matrix and the layer names it produces.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "tests/physics/physics_test_support.h"

namespace velmaro::physics {
namespace {

using ::testing::HasSubstr;

TEST(PhysicsConfig, ShippedFileLoadsWithEarthGravityAndTheDefaultLayer) {
  PhysicsConfig config = load_physics_config(testing::shipped_config_path());
  EXPECT_FLOAT_EQ(config.gravity.y, -9.81f);
  EXPECT_EQ(config.layer_names[0], "default");
}

// Layers 4 and 10 are each ignored against layer 3 but must still meet each other, so ignoring is
// per pair and does not spread. The pair [7, 7] cuts a layer off from itself, while layer 3 still
// meets itself.
TEST(PhysicsConfig, IgnoredPairsByIndexOrNameAreSymmetricAndLeaveOthersInteracting) {
  PhysicsConfig config = parse_physics_config(R"({
    "gravity": [0, -1, 0],
    "layers": {"names": {"3": "water", "10": "road"}},
    "ignore": [[3, 4], ["road", "water"], [7, 7]]
  })",
                                              "test.json");
  const LayerMatrix& layers = config.layers;
  EXPECT_FALSE(layers.interacts(3, 4));
  EXPECT_FALSE(layers.interacts(4, 3));
  EXPECT_FALSE(layers.interacts(10, 3));
  EXPECT_FALSE(layers.interacts(7, 7));
  EXPECT_TRUE(layers.interacts(3, 3));
  EXPECT_TRUE(layers.interacts(4, 10));
  EXPECT_TRUE(layers.interacts(0, 31));
  EXPECT_EQ(config.layer_names[10], "road");
}

struct BadConfig {
  const char* text;
  const char* message;
};

// GoogleTest finds this by argument-dependent lookup and prints the JSON text for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const BadConfig& c, std::ostream* out) {
  *out << c.text;
}

class PhysicsConfigRejects : public ::testing::TestWithParam<BadConfig> {};

// The try block lets one parse be checked for two parts of the message. FAIL returns from the test
// when nothing is thrown, and an exception of another type escapes to GoogleTest, which fails the
// case.
TEST_P(PhysicsConfigRejects, WithOneMessageNamingTheFileAndTheKey) {
  try {
    parse_physics_config(GetParam().text, "config/physics.json");
    FAIL() << "accepted " << GetParam().text;
  } catch (const PhysicsError& error) {
    EXPECT_THAT(error.what(), HasSubstr("config/physics.json: "));
    EXPECT_THAT(error.what(), HasSubstr(GetParam().message));
  }
}

// The first text is 26 bytes long, so byte 27 is the place just past its end, where the next key
// should have been. The key "01" is refused although it would read as 1. In "ignore": [1, 2] both
// entries are wrong and the message names the first.
INSTANTIATE_TEST_SUITE_P(
    BadFiles, PhysicsConfigRejects,
    ::testing::Values(
        BadConfig{R"({"gravity": [0, -9.81, 0],)", "malformed JSON at byte 27"},
        BadConfig{R"([1, 2])", "top level: expected an object"},
        BadConfig{R"({"gravity": [0, -9.81, 0], "gravty": 1})", "unknown key \"gravty\""},
        BadConfig{R"({"layers": {}})", "gravity: missing"},
        BadConfig{R"({"gravity": [0, -9.81]})", "gravity: expected [x, y, z]"},
        BadConfig{R"({"gravity": [0, "down", 0]})", "gravity[1]: expected a number"},
        BadConfig{R"({"gravity": [0, -9.81, 0], "layers": {"name": {}}})",
                  "layers: unknown key \"name\""},
        BadConfig{R"({"gravity": [0, -9.81, 0], "layers": {"names": {"32": "x"}}})",
                  "layers.names.\"32\": the key must be a layer index from 0 to 31"},
        BadConfig{R"({"gravity": [0, -9.81, 0], "layers": {"names": {"01": "x"}}})",
                  "layers.names.\"01\": the key must be a layer index"},
        BadConfig{R"({"gravity": [0, -9.81, 0], "layers": {"names": {"1": ""}}})",
                  "layers.names.\"1\": expected a non-empty name"},
        BadConfig{R"({"gravity": [0, -9.81, 0], "layers": {"names": {"1": "a", "2": "a"}}})",
                  "the name \"a\" is used twice"},
        BadConfig{R"({"gravity": [0, -9.81, 0], "ignore": [1, 2]})",
                  "ignore[0]: expected [layer, layer]"},
        BadConfig{R"({"gravity": [0, -9.81, 0], "ignore": [[1, 2, 3]]})",
                  "ignore[0]: expected [layer, layer]"},
        BadConfig{R"({"gravity": [0, -9.81, 0], "ignore": [[1, 2], [0, 32]]})",
                  "ignore[1][1]: layer index must be from 0 to 31"},
        BadConfig{R"({"gravity": [0, -9.81, 0], "ignore": [[-1, 2]]})",
                  "ignore[0][0]: layer index must be from 0 to 31"},
        BadConfig{R"({"gravity": [0, -9.81, 0], "ignore": [["road", 2]]})",
                  "ignore[0][0]: no layer is named \"road\""},
        BadConfig{R"({"gravity": [0, -9.81, 0], "ignore": [[1.5, 2]]})",
                  "ignore[0][0]: expected a layer index or a layer name"}));

TEST(PhysicsConfig, MissingFileIsNamedInTheError) {
  EXPECT_THAT([] { load_physics_config("no/such/physics.json"); },
              ::testing::ThrowsMessage<PhysicsError>(HasSubstr("no/such/physics.json")));
}

}  // namespace
}  // namespace velmaro::physics
