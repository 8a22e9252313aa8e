// Plays the real game (the project's scenes and configuration) headless from a script, on a
// data directory that lasts for the fixture, so that a second run sees what the first kept.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/headless_game.h"
#include "platform/engine/log.h"

namespace velmaro::testing {

class Playthrough : public ::testing::Test {
 protected:
  Playthrough() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    data_dir_ = std::filesystem::current_path() / "e2e_scratch" /
                (std::string(test->test_suite_name()) + "." + test->name());
    std::filesystem::remove_all(data_dir_);
  }
  ~Playthrough() override { std::filesystem::remove_all(data_dir_); }

  void forget_progress() { std::filesystem::remove_all(data_dir_); }

  // Starts the game in `scene` (the configured first scene when empty), runs the script and
  // returns the final dump; the script must succeed.
  nlohmann::json play(const std::string& script, const std::string& scene = "") {
    HeadlessGame game(options(scene));
    EXPECT_TRUE(game.start());
    run(game, script);
    return game.dump();
  }

  GameOptions options(const std::string& scene = "") const {
    GameOptions options;
    options.root = VELMARO_SOURCE_DIR;
    options.data_dir = data_dir_;
    options.culture = "en_US";
    if (!scene.empty()) options.first_scene = scene;
    return options;
  }

  // Runs more of a script in a game that is already playing; the script must succeed.
  void run(Game& game, const std::string& script) {
    // Beside the data directory, which a test may have filled to the last byte.
    const auto file = data_dir_.parent_path() / (data_dir_.filename().string() + ".script");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << script;
    EXPECT_EQ(game.run_script(file), 0) << script;
    std::filesystem::remove(file);
  }

  const std::filesystem::path& data_dir() const { return data_dir_; }

  static const nlohmann::json* object(const nlohmann::json& dump, const std::string& name) {
    for (const auto& o : dump["objects"])
      if (o["name"] == name) return &o;
    return nullptr;
  }

  LogCapture log_;

 private:
  std::filesystem::path data_dir_;
};

// Steps of a playthrough. Each door shows an ad, which the step closes.
// Out of the home through its exit door, into the city.
inline const std::string kOutOfTheHome = R"(
move Player 0 0.2616 -1
seconds 1
ad close
seconds 1
)";
// Into the home through the city's door.
inline const std::string kIntoTheHome = R"(
move Player 1038.65 20.15875 898.19
seconds 1
ad close
seconds 1
)";
// From the menu into the city: play (an ad, then the home), out through the home's door.
inline const std::string kIntoTheCity = R"(
seconds 3
press PlayButton
frames 2
ad close
seconds 1)" + kOutOfTheHome;

}  // namespace velmaro::testing
