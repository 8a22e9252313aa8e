/*
 * Plays the whole trip in a headless game: from the boot scene to the city through the menu,
 * through a door into another level, and back to the point recorded on the way in. go_to() and
 * walk_into() move the game along, and the tests then compare the active scene, the slot and the
 * number of ads shown. A successful trip shows one ad, which is closed before the next trip
 * begins. The last test removes long-lived objects one at a time to see how far a door gets
 * without them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/engine/scenes.h"
#include "platform/packages/follow_camera.h"
#include "save_travel/go.h"
#include "save_travel/save_system.h"
#include "tests/game/game_fixture.h"

namespace velmaro::testing {
namespace {

using Phase = World::TriggerPhase;

// The whole game from the scene "Boot" (the ad broker, the save slot and a Go button), with
// a few seconds run so that the ad networks have ads ready.
struct TravelGame {
  HeadlessGame game{[] {
    GameOptions options = test_options("save-travel", "Boot");
    options.scene_dir = std::filesystem::path(VELMARO_SOURCE_DIR) / "tests/save_travel/scenes";
    return options;
  }()};

  TravelGame() {
    EXPECT_TRUE(game.start());
    game.run_frames(3 * 60);
  }

  // Throws when the object is missing, so the test fails with its name instead of dereferencing
  // null.
  Object& object(const std::string& name) {
    Object* found = game.world().find_object(name);
    if (!found) throw std::runtime_error("no object " + name);
    return *found;
  }
  // Counts the ads shown since the game began, so tests compare it with a count taken just before
  // the step.
  std::size_t shows() { return game.ads().snapshot()["shows"].size(); }
  std::string scene() { return game.world().scenes().active_name(); }
  SaveSystem& slot() { return SaveSystem::instance.get(); }

  // Works only while an object named "Menu" with a Go component exists. Closes the ad at the end
  // so that it is not still open for the next trip.
  void go_to(const std::string& scene_name) {
    game.world().call_operation(object("Menu").get<Go>(), "GoTo", scene_name);
    game.run_frame();
    game.ads().close_ad();
  }
  // Moves the body into the door's volume and runs the frame whose physics step sees it.
  void walk_into(const std::string& door) {
    object("Body").set_position(object(door).position());
    game.run_frame();
  }
};

// TravelGame stays apart from the gtest fixture so that a plain TEST can build a new game for each
// of its cases.
struct Travel : ::testing::Test, TravelGame {};

TEST_F(Travel, ACityDoorRecordsTheReturnPointAndTheCityPlacesTheBodyThereTurned) {
  std::size_t before = shows();
  go_to("City");
  EXPECT_EQ(shows(), before + 1);
  ASSERT_EQ(scene(), "City");

  object("Body").set_euler_angles({0, 30, 0});
  before = shows();
  walk_into("HomeDoor");
  EXPECT_EQ(shows(), before + 1);
  EXPECT_EQ(scene(), "ToHome1");
  // Kept whole, so the final check can show that the trip back changed nothing in the slot.
  const nlohmann::json recorded = game.dump()["slot"];
  EXPECT_EQ(recorded["pos"], nlohmann::json::array({1038.65, 20.15875, 894.19}));
  EXPECT_NEAR(recorded["rot"].get<float>(), 30.0f, 1e-3f);
  EXPECT_EQ(recorded["level"], "ToHome1");
  EXPECT_EQ(recorded["saved"], true);

  game.ads().close_ad();
  // Gives the ad networks time to have another ad ready, since the exit door is expected to show
  // one too.
  game.run_frames(3 * 60);
  before = shows();
  walk_into("ExitDoor");
  EXPECT_EQ(shows(), before + 1);
  game.run_frame();
  ASSERT_EQ(scene(), "City");
  EXPECT_EQ(object("Body").position(), vec3(1038.65f, 20.15875f, 894.19f));
  // The recorded yaw of 30 turned by 180.
  EXPECT_NEAR(object("Body").euler_angles().y, 210.0f, 1e-3f);
  EXPECT_NEAR(object("Camera").get<FollowCamera>().orbit_yaw, 210.0f, 1e-3f);
  EXPECT_EQ(game.dump()["slot"], recorded);
}

TEST_F(Travel, ADoorToAnyOtherLevelRecordsTheBodyStepAsideAlongX) {
  go_to("City");
  walk_into("GarageDoor");
  EXPECT_EQ(scene(), "Garage");
  // "Garage" has no fixed point, so the slot keeps the body's place at the door with x moved by 2,
  // from 60 to 62.
  EXPECT_EQ(slot().pos, vec3(62, 0, 0));
  EXPECT_EQ(slot().level, "Garage");
  EXPECT_TRUE(slot().saved);
}

TEST_F(Travel, OnlyTheBodyItselfOpensADoor) {
  go_to("City");
  Object& stranger = game.world().create_object("Stranger");
  stranger.set_tag("Target");
  Object& player = game.world().create_object("Walker");
  player.set_tag("Player");
  const std::size_t before = shows();
  // The stranger carries the tag "Target", which a streaming zone accepts, and even the body's own
  // hand is tried; none of them may show an ad, fill the slot or change the scene.
  for (Object* other : {&object("BodyHand"), &stranger, &player, &object("Camera")}) {
    SCOPED_TRACE(other->name());
    game.world().deliver_trigger(object("HomeDoor"), Phase::enter, *other);
    game.run_frame();
    EXPECT_EQ(shows(), before);
    EXPECT_FALSE(slot().saved);
    EXPECT_EQ(scene(), "City");
  }
}

TEST_F(Travel, TheScriptSavesAndLoadsTheSlotInTheDataDirectory) {
  slot().pos = {1, 2, 3};
  const auto script = write_script(game.options().data_dir,
                                   "call SaveSlot SaveSystem Save\n"
                                   "call SaveSlot SaveSystem Load\n");
  ASSERT_EQ(game.run_script(script), 0);
  EXPECT_TRUE(std::filesystem::is_regular_file(game.options().data_dir / "playerInfo.dat"));
  // Save stored x as 1 and Load added its step of 2.
  EXPECT_EQ(game.dump()["slot"]["pos"], nlohmann::json::array({3, 2, 3}));
  EXPECT_EQ(game.dump()["slot"]["saved"], true);
}

TEST(TravelFailure, ADoorStopsAtTheFirstLongLivedComponentItLacks) {
  struct Case {
    const char* removed;
    std::size_t ads;
  };
  // The counts pin the order of a door's steps: without the broker it stops before an ad is shown;
  // without the slot the ad has been shown already, but the scene does not change.
  for (const Case c : {Case{"Broker", 0}, Case{"SaveSlot", 1}}) {
    SCOPED_TRACE(c.removed);
    TravelGame t;
    t.go_to("City");
    t.game.world().destroy(t.object(c.removed));
    const std::size_t before = t.shows();
    LogCapture log;
    t.game.world().deliver_trigger(t.object("HomeDoor"), Phase::enter, t.object("Body"));
    t.game.run_frame();
    EXPECT_EQ(t.shows(), before + c.ads);
    EXPECT_EQ(t.scene(), "City");
    EXPECT_TRUE(log.contains("error", "hook trigger enter"));
    // The std::string makes this a comparison of text; two plain char pointers would compare
    // addresses.
    EXPECT_EQ(t.game.dump()["slot"].is_null(), c.removed == std::string("SaveSlot"));
  }
}

}  // namespace
}  // namespace velmaro::testing
