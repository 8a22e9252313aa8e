/*
 * Checks the queued input that drives a headless game and the reading of key bindings. Key
 * commands wait in QueuedInput until begin_frame applies them, so the tests give commands, begin a
 * frame and then ask about keys, actions or the move axis. The input tests use the project's own
 * controls file, and changing its default keys can break them.
 */
#include <gtest/gtest.h>

#include "game/controls_config.h"
#include "game/game_config.h"
#include "platform/backends/shared/recorded_services.h"
#include "tests/game/game_fixture.h"

namespace velmaro::testing {
namespace {

KeyBindings shipped_bindings() {
  return read_key_bindings(VELMARO_SOURCE_DIR);
}

TEST(QueuedInput, AHeldKeyIsPressedInItsFirstFrameAndHeldUntilReleased) {
  QueuedInput input;
  input.set_bindings(shipped_bindings());
  input.hold("w");
  EXPECT_FALSE(input.key_held("w"));  // commands are seen from the next frame on
  input.begin_frame();
  EXPECT_TRUE(input.key_pressed("w"));
  EXPECT_TRUE(input.key_held("w"));
  EXPECT_TRUE(input.action_pressed("forward"));
  input.begin_frame();
  // A press lasts for one frame, while the hold goes on without a new command.
  EXPECT_FALSE(input.key_pressed("w"));
  EXPECT_TRUE(input.action_held("forward"));
  input.hold("w");  // already down: it does not go down again
  input.press_next_frame("space");
  input.begin_frame();
  EXPECT_FALSE(input.key_pressed("w"));
  EXPECT_TRUE(input.action_pressed("jump"));
  input.release("w");
  input.begin_frame();
  EXPECT_FALSE(input.key_held("w"));
  // The space key was only pressed for a frame, so it is up again without a release.
  EXPECT_FALSE(input.key_held("space"));
  input.hold("a");
  input.release("a");  // the later of the two wins
  input.begin_frame();
  EXPECT_FALSE(input.key_held("a"));
}

TEST(QueuedInput, TheMoveAxisComesFromTheHeldKeysOfEitherBinding) {
  struct Case {
    std::vector<std::string> keys;
    glm::vec2 axis;
  };
  // Two keys at right angles add up to (1, 1), whose length is about 1.414; scaled back to length
  // 1, each part is the root of 0.5, about 0.707.
  const float diagonal = std::sqrt(0.5f);
  // Opposite directions cancel out, as with up and s. Two keys of the same action count once: w
  // and up together still give 1, not 2.
  const Case cases[] = {
      {{}, {0, 0}},          {{"w"}, {0, 1}},
      {{"down"}, {0, -1}},   {{"a"}, {-1, 0}},
      {{"right"}, {1, 0}},   {{"w", "d"}, {diagonal, diagonal}},  // never longer than 1
      {{"up", "s"}, {0, 0}}, {{"w", "up"}, {0, 1}},
      {{"shift"}, {0, 0}},
  };
  for (const Case& c : cases) {
    // A new input for each case keeps the keys held in one from reaching the next.
    QueuedInput input;
    input.set_bindings(shipped_bindings());
    for (const auto& key : c.keys) input.hold(key);
    input.begin_frame();
    EXPECT_NEAR(input.move_axis().x, c.axis.x, 1e-6f) << ::testing::PrintToString(c.keys);
    EXPECT_NEAR(input.move_axis().y, c.axis.y, 1e-6f) << ::testing::PrintToString(c.keys);
  }
}

TEST(KeyBindings, AreRefusedWhenAnActionIsMissingUnknownOrEmpty) {
  struct Case {
    const char* keys;
    const char* message;
  };
  // The last three cases leave actions out as well, yet their message must contain the fault of
  // the entry that is given.
  const Case cases[] = {
      {R"({"forward": ["w"]})", "keys.back: missing"},
      {R"({"fly": ["f"]})", "keys.fly: unknown action"},
      {R"({"forward": []})", "keys.forward: expected a non-empty list"},
      {R"({"forward": [""]})", "keys.forward: expected key names"},
  };
  for (const Case& c : cases) {
    const auto root = fresh_data_dir("bindings");
    std::filesystem::create_directories(root / "config");
    // Each case supplies only the inner object, which is wrapped here under "keys". The stream
    // closes with the statement, before the file is read.
    std::ofstream(root / "config/controls.json") << R"({"keys": )" << c.keys << "}";
    try {
      read_key_bindings(root);
      ADD_FAILURE() << c.keys;
    } catch (const ConfigError& error) {
      // Only parts of the message are looked for, so the text around them is free to change.
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find("config/controls.json"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace velmaro::testing
