/*
 * Checks MotoDest, which clones a template at its own spot, keeps a marker on the clone, removes
 * the clone once the player is more than 200 units from the marker and makes a new one when the
 * player is nearer again; the last test checks point_text(). The fixture wires template, spot,
 * marker and traffic manager together, and the tests move the player and run frames. In them `ind`
 * reads 0 while a clone is out and 1 while it is removed, and the manager's live counts follow for
 * the flagged kinds.
 */
#include <gtest/gtest.h>

#include "platform/packages/follow_camera.h"
#include "platform/packages/traffic_manager.h"
#include "tests/traffic_fx/traffic_fx_world.h"
#include "traffic_fx/moto_dest.h"
#include "traffic_fx/point_text.h"

namespace velmaro::testing {
namespace {

// For angles, which go through a rotation and back to degrees; positions are compared exactly.
constexpr float kTolerance = 1e-4f;

// A respawner at (10, 0, 0) turned 90 degrees, cloning a template kept elsewhere. The traffic
// manager measures from the follow camera's object, which the test moves as the player.
struct Respawner : ::testing::Test {
  TrafficFxWorld t;
  LogCapture log;
  Object& player = t.object("Camera");
  Object& actor = t.object("Actor", {-50, 0, 0});
  Object& spot = t.object("Spot", {10, 0, 0});
  Object& marker = t.object("Marker");
  Object& traffic = t.object("Traffic");
  TrafficManager& manager = t.world.add<TrafficManager>(traffic);
  MotoDest& respawner = t.world.add<MotoDest>(spot);

  Respawner() {
    // Disabled, so that the camera stays wherever the test puts it.
    t.world.add<FollowCamera>(player).set_enabled(false);
    // Starts above zero, so that a count going down shows as 4.
    manager.live_people = 5;
    manager.live_vehicles = 5;
    spot.set_euler_angles({0, 90, 0});
    respawner.myRoot = &actor;
    respawner.pos = &marker;
  }

  // A clone carries the template's name, so the template is told apart by address. Look it up
  // again after each respawn, which makes a new object; the result is null while there is none.
  Object* clone() const {
    for (Object* o : t.world.objects())
      if (o->name() == "Actor" && o != &actor) return o;
    return nullptr;
  }
  // Puts the player `distance` from the marker along X and runs a frame.
  void player_at(float distance) {
    // The offset is taken from the marker as it stands before the frame. If the clone has moved,
    // run a frame first so that the marker has caught up.
    player.set_position(marker.position() + vec3(distance, 0, 0));
    t.frames();
  }
};

TEST_F(Respawner, FirstCloneIsMadeAtTheSpotAndNotCounted) {
  t.frames();
  ASSERT_NE(clone(), nullptr);
  EXPECT_EQ(clone()->position(), vec3(10, 0, 0));
  EXPECT_NEAR(clone()->euler_angles().y, 90.0f, kTolerance);
  EXPECT_EQ(marker.position(), vec3(10, 0, 0));
  EXPECT_EQ(actor.position(), vec3(-50, 0, 0));
  EXPECT_EQ(respawner.ind, 0);
  EXPECT_EQ(manager.live_people, 5);
  EXPECT_EQ(manager.live_vehicles, 5);
}

TEST_F(Respawner, ExactlyTheClearDistanceNeitherRemovesNorRecreates) {
  t.frames();
  // Above 200 removes and below 200 recreates, while 200 itself changes nothing, so it is tried
  // both with a clone and without one.
  player_at(200.0f);
  EXPECT_EQ(respawner.ind, 0);
  EXPECT_NE(clone(), nullptr);
  player_at(200.5f);
  EXPECT_EQ(respawner.ind, 1);
  player_at(200.0f);
  EXPECT_EQ(respawner.ind, 1);
  EXPECT_EQ(clone(), nullptr);
  player_at(199.5f);
  EXPECT_EQ(respawner.ind, 0);
  EXPECT_NE(clone(), nullptr);
}

TEST_F(Respawner, ComesBackWhereItVanishedOneUnitHigherWithItsRotation) {
  respawner.human = true;
  t.frames();
  // The actor drives off and turns.
  clone()->set_position({12.34f, 0.5f, -40.04f});
  clone()->set_euler_angles({0, 30, 0});
  t.frames();
  EXPECT_EQ(marker.position(), vec3(12.34f, 0.5f, -40.04f));

  player_at(200.5f);
  EXPECT_EQ(clone(), nullptr);
  // The template itself is moved to where the clone vanished, with y raised from 0.5 to 1.5, and
  // so hands its place and rotation to the next clone.
  EXPECT_EQ(actor.position(), vec3(12.34f, 1.5f, -40.04f));
  EXPECT_NEAR(actor.euler_angles().y, 30.0f, kTolerance);
  // The logged point is the one before the raise, rounded to one decimal.
  EXPECT_EQ(log.messages("info"), (std::vector<std::string>{"(12.3, 0.5, -40.0)"}));
  EXPECT_EQ(manager.live_people, 4);

  player_at(199.5f);
  ASSERT_NE(clone(), nullptr);
  EXPECT_EQ(clone()->position(), vec3(12.34f, 1.5f, -40.04f));
  EXPECT_NEAR(clone()->euler_angles().y, 30.0f, kTolerance);
  EXPECT_EQ(manager.live_people, 5);
  EXPECT_TRUE(log.messages("error").empty());
}

TEST_F(Respawner, AnActorThatDoesNotFallRisesOneUnitEachCycle) {
  t.frames();
  // Nothing pulls the clone down here, so each removal adds 1 to its height: 0, then 1, 2 and 3.
  for (int cycle = 1; cycle <= 3; ++cycle) {
    player_at(300.0f);
    player_at(100.0f);
    ASSERT_NE(clone(), nullptr);
    EXPECT_EQ(clone()->position().y, static_cast<float>(cycle));
    t.frames();  // the marker catches up with the new clone
  }
}

TEST_F(Respawner, EachFlagAdjustsItsOwnCount) {
  struct Case {
    bool human, vehicle;
    int people_after_removal, vehicles_after_removal;
  };
  for (const Case& c : {Case{true, true, 4, 4}, Case{false, false, 5, 5}, Case{true, false, 4, 5},
                        Case{false, true, 5, 4}}) {
    SCOPED_TRACE(::testing::Message() << "human " << c.human << ", vehicle " << c.vehicle);
    // Each case gets its own world, so counts and clones don't carry over.
    TrafficFxWorld w;
    Object& camera = w.object("Camera");
    w.world.add<FollowCamera>(camera).set_enabled(false);
    auto& counts = w.world.add<TrafficManager>(w.object("Traffic"));
    counts.live_people = counts.live_vehicles = 5;
    auto& r = w.world.add<MotoDest>(w.object("Spot"));
    r.myRoot = &w.object("Actor", {0, -100, 0});
    r.pos = &w.object("Marker");
    r.human = c.human;
    r.vehicle = c.vehicle;
    w.frames();

    // Spot and marker are at the origin, so 250 is beyond the 200 limit and the later 150 within
    // it.
    camera.set_position({250, 0, 0});
    w.frames();
    EXPECT_EQ(counts.live_people, c.people_after_removal);
    EXPECT_EQ(counts.live_vehicles, c.vehicles_after_removal);
    camera.set_position({150, 0, 0});
    w.frames();
    EXPECT_EQ(counts.live_people, 5);
    EXPECT_EQ(counts.live_vehicles, 5);
  }
}

TEST_F(Respawner, APlayerFarAwayAtTheStartRemovesTheFirstCloneOnTheFirstFrame) {
  respawner.human = respawner.vehicle = true;
  // 490 units from the spot, so the clone made at the start is gone by the end of the same frame.
  // The template ends at (10, 1, 0), which shows that the clone had stood at the spot.
  player.set_position({500, 0, 0});
  t.frames();
  EXPECT_EQ(respawner.ind, 1);
  EXPECT_EQ(clone(), nullptr);
  EXPECT_EQ(actor.position(), vec3(10, 1, 0));
  EXPECT_EQ(manager.live_people, 4);
  EXPECT_EQ(manager.live_vehicles, 4);
}

TEST_F(Respawner, WithoutATrafficManagerOnlyTheMarkerFollows) {
  t.world.destroy(traffic);
  // Far enough to remove the clone if there were a manager; without one, each frame ends in an
  // error after the marker has moved.
  player.set_position({500, 0, 0});
  t.frames();
  clone()->set_position({20, 0, 0});
  t.frames();
  EXPECT_EQ(marker.position(), vec3(20, 0, 0));
  EXPECT_EQ(respawner.ind, 0);
  EXPECT_EQ(log.messages("error").size(), 2u);  // one per frame, from the engine
}

TEST_F(Respawner, AManagerWithoutItsPlayerStopsQuietlyAfterTracking) {
  t.frames();
  // Destroyed after the first frame, so the manager has started but its player reference no longer
  // resolves. Unlike a lacking manager, this logs no error.
  t.world.destroy(player);
  clone()->set_position({20, 0, 0});
  t.frames();
  EXPECT_EQ(marker.position(), vec3(20, 0, 0));
  EXPECT_EQ(respawner.ind, 0);
  EXPECT_TRUE(log.messages("error").empty());
}

TEST_F(Respawner, AMissingTemplateMakesNoCloneAndEveryFrameStopsAtTracking) {
  respawner.myRoot.reset();
  t.frames(2);
  EXPECT_EQ(clone(), nullptr);
  // Not even moved to the spot at (10, 0, 0), since the start failed.
  EXPECT_EQ(marker.position(), vec3(0, 0, 0));
  EXPECT_EQ(log.messages("error").size(), 3u);  // the start, then each frame
}

TEST(PointText, WritesFixedDecimalsAndNoSignOnZero) {
  struct Case {
    vec3 point;
    int decimals;
    const char* text;
  };
  // At one decimal -0.04 rounds to zero and loses its sign, while -0.06 rounds to -0.1 and keeps
  // it.
  for (const Case& c : {Case{{12.34f, 0.5f, -40.04f}, 1, "(12.3, 0.5, -40.0)"},
                        Case{{-0.04f, 0.0f, -0.0f}, 1, "(0.0, 0.0, 0.0)"},
                        Case{{-0.06f, 1000.0f, 3.0f}, 1, "(-0.1, 1000.0, 3.0)"},
                        Case{{12.3f, 0.5f, -40.0f}, 2, "(12.30, 0.50, -40.00)"}}) {
    EXPECT_EQ(point_text(c.point, c.decimals), c.text);
  }
}

}  // namespace
}  // namespace velmaro::testing
