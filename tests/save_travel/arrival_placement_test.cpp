/*
 * Tests where the body and the follow camera stand once a scene has started, given what the save
 * slot holds. A test fills the slot with record(), then calls start(), which loads the scene and
 * runs one frame for the start steps, and reads the body's pose and the camera's orbit. A
 * placement is expected just for a slot marked saved in the scene "City". The failure tests leave
 * out the slot or the body to see how much of the camera's start still runs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/packages/follow_camera.h"
#include "tests/save_travel/travel_world.h"

namespace velmaro::testing {
namespace {

using ::testing::HasSubstr;

// Scenes "City" and "City2" both hold a body at (5, 0, 5) facing yaw 15, and a follow camera
// on it pitched 10 and turned 40, whose orbit yaw starts at 77 and whose cursor is hidden.
struct Arrival : ::testing::Test {
  TravelWorld t;
  SaveSystem& slot = t.add_slot();

  void start(const std::string& scene) {
    ASSERT_TRUE(t.world.scenes().load_now(scene));
    t.frames(1);
  }
  // Looked up anew on each call because start() loads the scene again between cases. The result is
  // dereferenced unchecked, so a scene with a body must be loaded first.
  Object& body() { return *t.world.find_object("Body"); }
  FollowCamera& camera() { return t.world.find_object("Camera")->get<FollowCamera>(); }
  void record(vec3 pos, float rot) {
    slot.pos = pos;
    slot.rot = rot;
    slot.saved = true;
  }
};

TEST_F(Arrival, TheCityPutsTheBodyAtTheReturnPointTurnedHalfAWay) {
  struct Case {
    float rot;
    float yaw;
  };
  // The expected yaw is rot + 180, wrapped at 360: 30 gives 210, 270 gives 450 and so 90, and
  // 359.5 gives 539.5 and so 179.5.
  for (const Case c : {Case{30, 210}, Case{270, 90}, Case{0, 180}, Case{359.5f, 179.5f}}) {
    SCOPED_TRACE(c.rot);
    record({1038.65f, 20.15875f, 894.19f}, c.rot);
    start("City");
    EXPECT_EQ(body().position(), vec3(1038.65f, 20.15875f, 894.19f));
    EXPECT_NEAR(body().euler_angles().y, c.yaw, 1e-3f);
    EXPECT_NEAR(body().euler_angles().x, 0.0f, 1e-3f);
    const vec3 camera_angles = camera().object().euler_angles();
    EXPECT_NEAR(camera_angles.y, c.yaw, 1e-3f);
    EXPECT_NEAR(camera_angles.x, 10.0f, 1e-3f);
    // The camera's own start steps ran after the placement.
    EXPECT_NEAR(camera().orbit_yaw, c.yaw, 1e-3f);
    EXPECT_NEAR(camera().orbit_pitch, 10.0f, 1e-3f);
    EXPECT_FALSE(camera().cursor_shown());
    EXPECT_TRUE(slot.saved);  // every later start of the city places the body again
  }
}

TEST_F(Arrival, NoPlacementWithoutAValidPointOrOutsideTheCity) {
  struct Case {
    const char* scene;
    bool saved;
  };
  // The first case has the right scene but no saved flag; the second has the flag, but its scene
  // name merely begins with "City".
  for (const Case c : {Case{"City", false}, Case{"City2", true}}) {
    SCOPED_TRACE(c.scene);
    record({100, 0, 100}, 30);
    slot.saved = c.saved;
    start(c.scene);
    EXPECT_EQ(body().position(), vec3(5, 0, 5));
    EXPECT_NEAR(body().euler_angles().y, 15.0f, 1e-3f);
    // 40 is the camera's own turn in the scene. It has replaced the initial 77, so the camera's
    // start steps ran even though nothing was placed.
    EXPECT_NEAR(camera().orbit_yaw, 40.0f, 1e-3f);
    EXPECT_FALSE(camera().cursor_shown());
  }
}

TEST(ArrivalFailure, AMissingSlotOrTargetEndsTheCamerasWholeStartInTheCity) {
  for (const bool with_slot : {false, true}) {
    SCOPED_TRACE(with_slot ? "no target" : "no slot");
    TravelWorld t;
    if (with_slot) {
      SaveSystem& slot = t.add_slot();
      slot.saved = true;
    }
    ASSERT_TRUE(t.world.scenes().load_now("City"));
    // Done before the first frame, so the start steps already find the body gone.
    if (with_slot) t.world.destroy(*t.world.find_object("Body"));
    LogCapture log;
    t.frames(1);
    const FollowCamera& camera = t.world.find_object("Camera")->get<FollowCamera>();
    // Still the value from the scene: the failed start ended before the camera could take over its
    // yaw or hide the cursor.
    EXPECT_EQ(camera.orbit_yaw, 77.0f);
    EXPECT_TRUE(camera.cursor_shown());
    ASSERT_FALSE(log.messages("error").empty());
    EXPECT_THAT(log.messages("error")[0], HasSubstr("hook start"));
  }
}

TEST(ArrivalFailure, OutsideTheCityTheSlotIsNotNeeded) {
  TravelWorld t;
  ASSERT_TRUE(t.world.scenes().load_now("City2"));
  LogCapture log;
  t.frames(1);
  EXPECT_TRUE(log.messages("error").empty());
  EXPECT_NEAR(t.world.find_object("Camera")->get<FollowCamera>().orbit_yaw, 40.0f, 1e-3f);
}

}  // namespace
}  // namespace velmaro::testing
