/*
 * Tests the save slot: how it derives the position it keeps, how Save and Load carry its state to
 * the save file and back, how the first slot survives scene loads, and how queued scenes are
 * unloaded. The file helpers read and write the format directly, so a test can inspect what Save
 * wrote or plant a valid or damaged record for Load. Both setPos and Load adjust the position, so
 * a loaded value can differ from the one in the file.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "save_travel/player_data_file.h"
#include "save_travel/player_data_format.h"
#include "tests/save_travel/travel_world.h"

namespace velmaro::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A file that cannot be opened gives an empty vector instead of an error.
std::vector<std::uint8_t> file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put_file(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

struct SaveSlot : ::testing::Test {
  TravelWorld t;
  SaveSystem& slot = t.add_slot();

  PlayerData file_record() const { return read_player_data(file_bytes(t.save_file())); }
  // Goes around the slot, so a test can put values in the file that the slot itself does not hold.
  // The library name comes from the current settings.
  void write_record(const PlayerData& record) {
    put_file(t.save_file(),
             write_player_data(record,
                               find_save_slot_file(t.settings, t.data_dir).settings.library_name));
  }
};

TEST_F(SaveSlot, SetPosTakesTheLevelsFixedPointOrStepsAsideAlongX) {
  struct Case {
    std::optional<std::string> level;
    vec3 expected;
  };
  // Only an exact level name picks a fixed point. An absent level, other case, a trailing space
  // and even "xxHome", which Load treats specially, keep y and z and add 2 to x, so 10.5 becomes
  // 12.5.
  const vec3 p{10.5f, 3.0f, -7.25f};
  const Case cases[] = {
      {"ToHome1", {1038.65f, 20.15875f, 894.19f}},
      {"ToHorse1", {1024.69f, 20.15875f, 834.95f}},
      {"ToGallery1", {1069.47f, 20.15875f, 1110.45f}},
      {"ToFitness1", {883.87f, 20.15875f, 1042.68f}},
      {std::nullopt, {12.5f, 3.0f, -7.25f}},
      {"toHome1", {12.5f, 3.0f, -7.25f}},
      {"ToHome1 ", {12.5f, 3.0f, -7.25f}},
      {"City", {12.5f, 3.0f, -7.25f}},
      {"xxHome", {12.5f, 3.0f, -7.25f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level.value_or("(absent)"));
    slot.setLevel(c.level);
    slot.setPos(p);
    EXPECT_EQ(slot.getPos(), c.expected);
  }
}

TEST_F(SaveSlot, EveryLoadStepsXAsideAgainButTheHomeLevelLoadsAtItsPoint) {
  slot.level = "ToHome1";
  // The zeros are ignored because the level has a fixed point, so Save stores x as 1038.65 and
  // Load then adds 2 to it.
  slot.setPos({0, 0, 0});
  slot.rot = 30;
  slot.Save();
  slot.Load();
  EXPECT_EQ(slot.pos, vec3(1038.65f + 2.0f, 20.15875f, 894.19f));
  EXPECT_EQ(slot.rot, 30.0f);
  EXPECT_TRUE(slot.saved);
  // The shift builds up: Load moves the x it has read by 2, and the next Save stores the moved
  // value.
  for (int i = 0; i < 3; ++i) {
    const float x = slot.pos.x;
    slot.Save();
    slot.Load();
    EXPECT_EQ(slot.pos.x, x + 2.0f);
  }

  // The position 1, 2, 3 goes unused: "xxHome" in the file makes Load take a fixed point without
  // the step of 2, while the yaw of 45 still comes from the file.
  write_record({1, 2, 3, 45, "xxHome"});
  slot.Load();
  EXPECT_EQ(slot.pos, vec3(841.2722f, 1.210763f, 170.8203f));
  EXPECT_EQ(slot.rot, 45.0f);
  EXPECT_EQ(slot.level, "ToHome1");  // the file's level only chooses the point
}

TEST_F(SaveSlot, SaveWritesTheSlotAsItIsAndLoadLeavesTheLevelAlone) {
  slot.pos = {5, 6, 7};
  slot.rot = 90;
  slot.saved = false;
  slot.Save();
  PlayerData written = file_record();
  EXPECT_EQ(written.x, 5.0f);
  EXPECT_EQ(written.r, 90.0f);
  EXPECT_EQ(written.l, std::nullopt);  // written as an ObjectNull record
  EXPECT_FALSE(slot.saved);

  write_record({1, 2, 3, 4, "ToGallery1"});
  // x goes from 1 to 3 although the file names a level with a fixed point. That level is not
  // copied into the slot either, so the Save below writes a null level again.
  slot.Load();
  EXPECT_EQ(slot.pos, vec3(3, 2, 3));
  EXPECT_EQ(slot.level, std::nullopt);
  slot.Save();
  EXPECT_EQ(file_record().l, std::nullopt);
}

TEST_F(SaveSlot, LoadWithoutAFileClearsOnlyTheFlag) {
  slot.pos = {1, 2, 3};
  slot.rot = 4;
  slot.level = "ToHorse1";
  slot.saved = true;
  slot.Load();
  EXPECT_FALSE(slot.saved);
  EXPECT_EQ(slot.pos, vec3(1, 2, 3));
  EXPECT_EQ(slot.rot, 4.0f);
  EXPECT_EQ(slot.level, "ToHorse1");
}

TEST_F(SaveSlot, LoadOfADamagedFileLogsItAndChangesNothing) {
  write_record({1, 2, 3, 4, "ToHome1"});
  // The intact bytes from which the shortened and lengthened cases are made.
  std::vector<std::uint8_t> good = file_bytes(t.save_file());
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    std::function<void()> damage;
    const char* logged;
  };
  // The NaN and infinity records are well-formed files, so it takes a check of the values to
  // refuse them, and the message has to name the member.
  const Case cases[] = {
      {"empty", [&] { put_file(t.save_file(), {}); }, "byte 0"},
      {"cut short",
       [&] {
         put_file(t.save_file(), {good.begin(), good.end() - 5});
       },
       "byte"},
      {"trailing bytes",
       [&] {
         auto longer = good;
         longer.push_back(0);
         put_file(t.save_file(), longer);
       },
       "byte"},
      {"not a number",
       [&] {
         write_record({nan, 2, 3, 4, "ToHome1"});
       },
       "member \"x\""},
      {"infinite yaw",
       [&] {
         write_record({1, 2, 3, std::numeric_limits<float>::infinity(), {}});
       },
       "member \"r\""},
      {"a directory", [&] { fs::remove(t.save_file()), fs::create_directory(t.save_file()); },
       "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without a save file, so damage() alone decides what Load finds.
    fs::remove_all(t.save_file());
    c.damage();
    slot.pos = {9, 9, 9};
    slot.rot = 9;
    slot.saved = false;
    LogCapture log;
    slot.Load();
    EXPECT_EQ(slot.pos, vec3(9, 9, 9));
    EXPECT_EQ(slot.rot, 9.0f);
    EXPECT_FALSE(slot.saved);
    ASSERT_EQ(log.messages("error").size(), 1u);
    // The one error must name the file as well as the reason.
    EXPECT_THAT(log.messages("error")[0], HasSubstr(t.save_file().string()));
    EXPECT_THAT(log.messages("error")[0], HasSubstr(c.logged));
  }
}

TEST_F(SaveSlot, AFailedSaveLeavesThePreviousFileWhole) {
  slot.level = "ToHome1";
  slot.Save();
  const auto before = file_bytes(t.save_file());
  slot.level = std::string(70000, 'a');  // beyond the save file's size limit
  EXPECT_THROW(slot.Save(), std::invalid_argument);
  EXPECT_EQ(file_bytes(t.save_file()), before);
  // A single entry in the data directory means the refused save left no partial or temporary file
  // beside the old one.
  EXPECT_EQ(std::distance(fs::directory_iterator(t.data_dir), fs::directory_iterator()), 1);
}

TEST_F(SaveSlot, SaveAndLoadNameWhatIsMissingFromTheirSettings) {
  t.os.set_data_directory({});
  EXPECT_THAT([&] { slot.Save(); },
              ::testing::ThrowsMessage<SaveSettingsError>(HasSubstr("no data directory")));
  // The data directory is still unset here, yet the missing key is what gets reported, so the
  // settings are checked before the directory.
  t.settings.entries["save"].erase("library_name");
  EXPECT_THAT([&] { slot.Load(); }, ::testing::ThrowsMessage<SaveSettingsError>(
                                        HasSubstr("config/save.json: missing key")));
}

TEST(SaveSlotLife, TheFirstSlotLivesAcrossLoadsAndALaterOneRemovesItself) {
  TravelWorld t;
  ASSERT_TRUE(t.world.scenes().load_now("Slot"));
  SaveSystem* first = SaveSystem::instance.get_or_null();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->object().kept_across_loads());
  first->saved = true;
  first->level = "ToHome1";

  // Loading the scene again brings a second slot with it, which has to give way to the first
  // without touching its state.
  t.world.scenes().load("Slot");
  t.frames(1);
  EXPECT_EQ(SaveSystem::instance.get_or_null(), first);
  EXPECT_TRUE(first->saved);
  EXPECT_EQ(first->level, "ToHome1");
  // Counted over the world's objects, because the instance pointer alone would not reveal a second
  // slot that stayed alive.
  int slots = 0;
  for (Object* object : t.world.objects()) slots += object->find<SaveSystem>() != nullptr;
  EXPECT_EQ(slots, 1);
}

TEST(SaveSlotQueue, QueuedScenesAreUnloadedOnTheNextFrameInOrder) {
  TravelWorld t;
  SaveSystem& slot = t.add_slot();
  ASSERT_TRUE(t.world.scenes().load_now("Block"));
  t.world.scenes().load_in_background("Corner", true);
  t.frames(2);
  ASSERT_EQ(t.world.scenes().loaded_names(), (std::vector<std::string>{"Block", "Corner"}));

  slot.addSceneToUnload("Corner");
  slot.addSceneToUnload("Nowhere");
  slot.addSceneToUnload("Block");
  slot.addSceneToUnload("Corner");  // already gone when its turn comes: logged and passed over
  LogCapture log;
  // One frame works through the whole queue, and the scenes are gone by its end. The failure on
  // "Nowhere" must not stop the entries behind it, and the errors come in queue order.
  t.frames(1);
  EXPECT_TRUE(t.world.scenes().loaded_names().empty());
  EXPECT_TRUE(slot.scenesToUnload.empty());
  EXPECT_THAT(log.messages("error"),
              ::testing::ElementsAre(HasSubstr("\"Nowhere\""), HasSubstr("\"Corner\"")));
}

}  // namespace
}  // namespace velmaro::testing
