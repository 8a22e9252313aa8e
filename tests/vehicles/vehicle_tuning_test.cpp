/*
 * Checks read_vehicle_tuning and read_drive_keys against the project's own config/vehicles.json,
 * so an edit to that file can fail these tests. One test reads it as it stands and holds the
 * derived figures to the formulas of constant acceleration. The other spoils a copy in memory and
 * expects an error that starts with the file and the key.
 */
#include <fstream>
#include <stdexcept>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/packages/vehicle_tuning.h"

namespace velmaro::testing {
namespace {

nlohmann::json project_file() {
  std::ifstream in(std::string(VELMARO_SOURCE_DIR) + "/config/vehicles.json");
  return nlohmann::json::parse(in);
}

TEST(VehicleTuning, EveryKindOfTheProjectReadsAndTheMeasuresGiveForces) {
  const nlohmann::json file = project_file();
  for (const auto& [kind, entry] : file.at("kinds").items()) {
    SCOPED_TRACE(kind);
    const VehicleTuning t = read_vehicle_tuning(file, kind);
    // Speed is acceleration times time, so the product must be 50 / 3.6 = 13.889 m/s; a kind
    // taking 5 s would need 2.778 m/s per second.
    EXPECT_NEAR(t.acceleration() * t.seconds_0_to_50, 50 / 3.6f, 1e-4f);
    // Stopping from speed v within distance d takes v * v = 2 * a * d, here about 192.9.
    EXPECT_NEAR(t.deceleration() * 2 * t.braking_distance_from_50, (50 / 3.6f) * (50 / 3.6f),
                1e-3f);
    EXPECT_EQ(t.wheels.wheels.size(), entry.contains("wheels") ? 4u : 0u);
  }
  const VehicleTuning sedan = read_vehicle_tuning(file, "sedan");
  EXPECT_FLOAT_EQ(sedan.steer_limit_degrees(0), sedan.max_steer_degrees);
  // The limit takes m/s while the tuning holds km/h, hence the division.
  EXPECT_FLOAT_EQ(sedan.steer_limit_degrees(sedan.steer_halving_speed_kmh / 3.6f),
                  sedan.max_steer_degrees / 2);
  EXPECT_NO_THROW(read_drive_keys(file));
}

TEST(VehicleTuning, ABadEntryNamesTheFileAndTheKey) {
  struct Case {
    std::string pointer;
    nlohmann::json value;
    std::string message;
  };
  const Case cases[] = {
      {"/kinds/sedan/seconds_0_to_50", 0,
       "kinds/sedan/seconds_0_to_50 must be a finite number above 0"},
      {"/kinds/sedan/top_speed_kmh", "fast", "kinds/sedan/top_speed_kmh must be a number"},
      {"/kinds/sedan/rolling_resistance", -1, "kinds/sedan/rolling_resistance must be a finite"},
      {"/kinds/sedan/wheels/drive", "both", "kinds/sedan/wheels/drive must be \"front\""},
      {"/kinds/sedan/wheels/keep_upright", 1, "kinds/sedan/wheels/keep_upright must be true"},
      {"/kinds/sedan/wheels", 3, "kinds/sedan/wheels must be an object"},
      {"/keys/left", "a", "keys/left must be a list of key names"},
      {"/kinds/sedan/wheels/roll_influence", 1.5,
       "kinds/sedan/wheels/roll_influence must be a number from 0 to 1"},
      {"/kinds/sedan/wheels/roll_influence", 18446744073709551615u,
       "kinds/sedan/wheels/roll_influence must be a number from 0 to 1"},
      {"/kinds/sedan/wheels/roll_influence", -0.1,
       "kinds/sedan/wheels/roll_influence must be a number from 0 to 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    // Parsed anew for each case, or an earlier bad value could be reported in place of this one.
    nlohmann::json file = project_file();
    file[nlohmann::json::json_pointer(c.pointer)] = c.value;
    try {
      // Either reader may throw; the failure below is reached only when both accept the file. The
      // JSON library's own exceptions are no runtime_error, so one that escaped a reader would
      // fail the test.
      read_vehicle_tuning(file, "sedan");
      read_drive_keys(file);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_THAT(error.what(), ::testing::StartsWith("config/vehicles.json: " + c.message));
    }
  }
  nlohmann::json file = project_file();
  file["kinds"]["sedan"].erase("braking_distance_from_50");
  EXPECT_THROW(read_vehicle_tuning(file, "sedan"), std::runtime_error);
  EXPECT_THROW(read_vehicle_tuning(file, "tank"), std::runtime_error);
}

}  // namespace
}  // namespace velmaro::testing
