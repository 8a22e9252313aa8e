/*
 * Checks that a game refuses to start on a bad config file, with a message that names the file and
 * the fault. ConfigCopy puts a copy of the project's config folder under the temp directory, swaps
 * one file and builds a HeadlessGame on it; the exception text, or "accepted", comes back as a
 * string. One test runs a table of bad values through this, the other puts a directory and then a
 * pipe where game.json belongs.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "game/game_config.h"
#include "tests/game/game_fixture.h"

namespace velmaro::testing {
namespace {

// A copy of the project's config folder in which one file is replaced.
struct ConfigCopy {
  // The path is the same for each copy in a process, and fresh_data_dir empties it first, so two
  // copies must not be alive at once.
  std::filesystem::path root = fresh_data_dir("config-copy");
  ConfigCopy() {
    std::filesystem::create_directories(root);
    std::filesystem::copy(std::filesystem::path(VELMARO_SOURCE_DIR) / "config", root / "config");
  }
  ~ConfigCopy() { std::filesystem::remove_all(root); }
  void replace(const std::string& name, const std::string& text) {
    std::ofstream(root / "config" / name, std::ios::trunc) << text;
  }
  // Building the game is enough to get the refusal, so start() is not called. Exceptions other
  // than ConfigError pass through and fail the test.
  std::string game_refusal() {
    GameOptions options = test_options("config-copy-data", "Start");
    options.root = root;
    try {
      HeadlessGame game(options);
    } catch (const ConfigError& error) {
      return error.what();
    }
    return "accepted";
  }
};

const char* const kGame = R"({"first_scene": "ToMenu", "frames_per_second": FPS,
                              "random_seed": SEED})";
const char* const kDevice = R"({"quality_levels": LEVELS, "quality_level": LEVEL,
                                "memory_mb": MB, "processors": CPUS})";

std::string with(std::string text, const std::string& key, const std::string& value) {
  return text.replace(text.find(key), key.size(), value);
}

std::string game_json(const std::string& fps, const std::string& seed = "1") {
  return with(with(kGame, "FPS", fps), "SEED", seed);
}

std::string device_json(const std::string& level, const std::string& mb = "4096",
                        const std::string& cpus = "8",
                        const std::string& levels = R"(["a", "b", "c", "d", "e", "f"])") {
  // LEVELS goes first because LEVEL is its prefix: the other way round, the search for LEVEL would
  // hit the front of LEVELS.
  return with(with(with(with(kDevice, "LEVELS", levels), "LEVEL", level), "MB", mb), "CPUS", cpus);
}

// Each of these was cut silently, was undefined behaviour or aborted the game.
TEST(ConfigFiles, OutOfRangeAndNonIntegralValuesNameFileAndKey) {
  struct Case {
    std::string file;
    std::string text;
    std::string message;
  };
  const std::string fps =
      "config/game.json: \"frames_per_second\" must be a whole number from 1 "
      "to 1000";
  const std::string seed =
      "config/game.json: \"random_seed\" must be a whole number from 0 to "
      "18446744073709551615";
  const std::string level =
      "config/device.json: \"quality_level\" must be a whole number from 0 "
      "to 5";
  const std::string memory =
      "config/device.json: \"memory_mb\" must be a whole number from 1 to "
      "2147483647";
  const std::string cpus =
      "config/device.json: \"processors\" must be a whole number from 1 to "
      "2147483647";
  // Several values sit at an edge: 4294967356 is 2^32 + 60 and would pass as 60 if cut to 32 bits,
  // 18446744073709551616 is 2^64, one past the largest seed, and -1e39 fits a double but not a
  // float.
  const Case cases[] = {
      {"game.json", game_json("60.9"), fps},
      {"game.json", game_json("4294967356"), fps},
      {"game.json", game_json("1e10"), fps},
      {"game.json", game_json("0"), fps},
      {"game.json", game_json("60", "-1"), seed},
      {"game.json", game_json("60", "1.5"), seed},
      {"game.json", game_json("60", "18446744073709551616"), seed},
      {"game.json", game_json("60", "1e400"),
       "config/game.json: the number \"1e400\" at byte 101 (line 2, column 50) is beyond the "
       "range of a double"},
      {"device.json", device_json("2.7"), level},
      {"device.json", device_json("6"), level},
      {"device.json", device_json("2", "-5"), memory},
      {"device.json", device_json("2", "0"), memory},
      {"device.json", device_json("2", "1e400"),
       "config/device.json: the number \"1e400\" at byte 121 (line 2, column 50) is beyond the "
       "range of a double"},
      {"device.json", device_json("2", "4096", "0"), cpus},
      {"device.json", device_json("2", "4096", "-8"), cpus},
      {"device.json", device_json("0", "4096", "8", R"(["a", "b", "c"])"),
       "config/device.json: \"quality_levels\" must list at least 6 levels, not 3"},
      {"physics.json", R"({"gravity": [0, -1e400, 0]})",
       "config/physics.json: the number \"-1e400\" at byte 22 (line 1, column 22) is beyond the "
       "range of a double"},
      {"physics.json", R"({"gravity": [0, -1e39, 0]})",
       "config/physics.json: gravity[1]: expected a number within a float's range"},
      {"ads.json", R"({"test_device": 1e400})",
       "config/ads.json: the number \"1e400\" at byte 21 (line 1, column 21) is beyond the range "
       "of a double"},
      {"ads.json", std::string(100'000, '[') + std::string(100'000, ']'),
       "config/ads.json: nested deeper than 64 levels"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file + ": " + c.text);
    ConfigCopy copy;
    copy.replace(c.file, c.text);
    const std::string refusal = copy.game_refusal();
    // Compares just the end of the refusal. The min keeps the start index from wrapping below zero
    // when the refusal is shorter than the message, as "accepted" is.
    EXPECT_EQ(refusal.substr(refusal.size() - std::min(refusal.size(), c.message.size())),
              c.message);
  }
}

TEST(ConfigFiles, OnlyARegularFileIsReadAsAConfigFile) {
  ConfigCopy copy;
  std::filesystem::remove(copy.root / "config/game.json");
  std::filesystem::create_directory(copy.root / "config/game.json");
  EXPECT_EQ(copy.game_refusal(), "config/game.json: is a directory, not a file");
  std::filesystem::remove(copy.root / "config/game.json");
  // Opening a pipe for reading waits for a writer, and there is none here, so a reader that did
  // not check the file type first would hang.
  ASSERT_EQ(::mkfifo((copy.root / "config/game.json").c_str(), 0600), 0);
  EXPECT_EQ(copy.game_refusal(), "config/game.json: is a pipe, not a file");
}

}  // namespace
}  // namespace velmaro::testing
