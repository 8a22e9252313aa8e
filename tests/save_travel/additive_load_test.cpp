/*
 * Tests a trigger zone that streams a scene in when the body enters and out after it leaves. The
 * tests deliver enter and leave events by hand through touch() and step the frames explicitly, so
 * the scene work under way can be examined in between. An entry shows up as a background load at
 * once, while a leave only queues the scene's name, and the unload starts in the next frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "save_travel/additive_load.h"
#include "tests/save_travel/travel_world.h"

namespace velmaro::testing {
namespace {

using Phase = World::TriggerPhase;

// A zone streaming "Corner" in the scene "Block", and the player's body outside it.
struct Zone : ::testing::Test {
  TravelWorld t;
  Object* zone_object = nullptr;
  AdditiveLoad* zone = nullptr;
  Object* body = nullptr;

  Zone() {
    EXPECT_TRUE(t.world.scenes().load_now("Block"));
    zone_object = &t.world.create_object("Zone");
    zone = &t.world.add<AdditiveLoad>(*zone_object);
    zone->OpenScene = "Corner";
    body = &tagged("Body", "Target");
    t.frames(1);
  }

  Object& tagged(const std::string& name, const std::string& tag) {
    Object& object = t.world.create_object(name);
    object.set_tag(tag);
    return object;
  }
  void touch(Object& other, Phase phase) { t.world.deliver_trigger(*zone_object, phase, other); }

  // Background work under way, as "kind scene".
  std::vector<std::string> operations() {
    std::vector<std::string> out;
    for (const auto& op : t.world.scenes().operations())
      out.push_back((op->kind() == SceneOperation::Kind::unload ? "unload " : "load ") +
                    op->scene());
    return out;
  }
  std::vector<std::string> loaded() { return t.world.scenes().loaded_names(); }
};

TEST_F(Zone, TheBodyStreamsTheSceneInOnceAndOutOnTheFrameAfterLeaving) {
  touch(*body, Phase::enter);
  // A repeated enter must not start another load: the list below still holds one.
  touch(*body, Phase::enter);
  EXPECT_THAT(operations(), ::testing::ElementsAre("load Corner"));
  t.frames(1);
  EXPECT_EQ(loaded(), (std::vector<std::string>{"Block", "Corner"}));

  touch(*body, Phase::leave);
  EXPECT_TRUE(operations().empty());  // queued, started by the next per-frame pass
  EXPECT_EQ(zone->dump_state()["scenesToUnload"], nlohmann::json::array({"Corner"}));
  // This frame empties the queue and starts the unload; the scene drops out of the loaded list
  // only after the frame that follows.
  t.frames(1);
  EXPECT_THAT(operations(), ::testing::ElementsAre("unload Corner"));
  EXPECT_EQ(zone->dump_state()["scenesToUnload"], nlohmann::json::array());
  t.frames(1);
  EXPECT_EQ(loaded(), (std::vector<std::string>{"Block"}));

  touch(*body, Phase::enter);  // inside again after leaving
  EXPECT_THAT(operations(), ::testing::ElementsAre("load Corner"));
}

TEST_F(Zone, OnlyTheTargetTagCounts) {
  // "target" and "Target " are near misses, so the comparison has to be exact in case and in
  // spaces.
  for (const char* tag : {"Player", "target", "Untagged", "Target "}) {
    SCOPED_TRACE(tag);
    Object& other = tagged(std::string("other ") + tag, tag);
    touch(other, Phase::enter);
    touch(other, Phase::leave);
    t.frames(1);
    EXPECT_TRUE(operations().empty());
    EXPECT_EQ(zone->dump_state()["loaded"], false);
  }
}

TEST_F(Zone, EveryLeaveQueuesAnUnloadEvenWithoutAnEntry) {
  Object& second_collider = tagged("BodyWheel", "Target");
  touch(*body, Phase::leave);  // never entered
  touch(*body, Phase::enter);
  touch(second_collider, Phase::enter);
  touch(*body, Phase::leave);  // the second collider is still inside
  touch(second_collider, Phase::leave);
  // The zone does not count the colliders inside it: three leaves give three entries, duplicates
  // are kept, and one frame starts an unload for each.
  EXPECT_EQ(zone->dump_state()["scenesToUnload"],
            nlohmann::json::array({"Corner", "Corner", "Corner"}));
  t.frames(1);
  EXPECT_THAT(operations(),
              ::testing::ElementsAre("unload Corner", "unload Corner", "unload Corner"));
}

TEST_F(Zone, LeavingAndEnteringInOneFrameStartsASecondLoadAfterTheQueuedUnload) {
  touch(*body, Phase::enter);
  t.frames(1);
  touch(*body, Phase::leave);
  touch(*body, Phase::enter);
  // The leave makes the zone ready to load again, so this enter starts a second load while the
  // first copy is still present and its unload still waits in the queue.
  EXPECT_THAT(operations(), ::testing::ElementsAre("load Corner"));
  EXPECT_EQ(zone->dump_state()["loaded"], true);
  t.frames(1);
  EXPECT_THAT(operations(), ::testing::ElementsAre("unload Corner"));
  // The second load finishes in the same frame that starts the unload, so both copies are listed
  // for now.
  EXPECT_EQ(loaded(), (std::vector<std::string>{"Block", "Corner", "Corner"}));
}

}  // namespace
}  // namespace velmaro::testing
