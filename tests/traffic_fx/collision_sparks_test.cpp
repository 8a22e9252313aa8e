/*
 * Exercises the handler that throws sparks when the player's car hits something. hit() hands the
 * world a collision directly, and the handler clones the spark template at the contact right away.
 * Older sparks are removed only in a later frame, so some tests count the clones both before and
 * after t.frames().
 */
#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "platform/engine/contact.h"
#include "platform/engine/shape.h"
#include "platform/packages/vehicle.h"
#include "tests/traffic_fx/traffic_fx_world.h"
#include "traffic_fx/col_calculate.h"

namespace velmaro::testing {
namespace {

// The player's car with a rigid body, a spark template and a wall to hit.
struct Sparks : ::testing::Test {
  TrafficFxWorld t;
  LogCapture log;
  Object& car = t.object("Car");
  Object& spark = t.object("Spark", {0, -10, 0});
  Object& wall = t.object("Wall");
  Vehicle& vehicle = t.world.add<Vehicle>(car);
  ColCalculate& sparks = t.world.add<ColCalculate>(car);

  Sparks() {
    car.set_shape(std::make_unique<ObjectShape>(ObjectShape{{}, BodyData{}}));
    vehicle.status = VehicleStatus::player;
    sparks.spark = &spark;
    t.frames();  // started
  }

  // At `speed` just before the impact; the impact has stopped the car by the time it is heard.
  void hit(float speed, int layer, std::vector<vec3> contacts = {{1, 2, 3}}) {
    // The car's own velocity is zero and the speed travels only in the collision, so a handler
    // that asked the car would see 0 and make no spark.
    car.set_velocity({0, 0, 0});
    t.world.deliver_collision(car, Collision{wall, layer, std::move(contacts), {}, {0, 0, speed}});
  }
  // The template has the same name as its clones, so it is taken off the count.
  int spark_clones() const { return t.count_named("Spark") - 1; }
};

TEST_F(Sparks, ASparkAtTheFirstContactFromSpeedThreeOnTheChosenLayers) {
  struct Case {
    VehicleStatus status;
    float speed;
    int layer;
    bool sparks;
  };
  // Ordered comparisons with NaN are false, so asking whether the speed is at least 3 refuses it,
  // while leaving early only when it is below 3 would let it through.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Speed 3 is included and 2.99 is not. The refused layers are neighbours of 0, 10 and 13, which
  // would expose a range or an off-by-one in the layer test.
  for (const Case& c :
       {Case{VehicleStatus::player, 3.0f, 0, true}, Case{VehicleStatus::player, 2.99f, 0, false},
        Case{VehicleStatus::player, 20.0f, 10, true}, Case{VehicleStatus::player, 20.0f, 13, true},
        Case{VehicleStatus::player, 20.0f, 1, false}, Case{VehicleStatus::player, 20.0f, 9, false},
        Case{VehicleStatus::player, 20.0f, 11, false},
        Case{VehicleStatus::player, 20.0f, 12, false},
        Case{VehicleStatus::player, 20.0f, 14, false}, Case{VehicleStatus::player, nan, 0, false},
        Case{VehicleStatus::traffic, 20.0f, 0, false}, Case{VehicleStatus::parked, 20.0f, 0, false},
        Case{VehicleStatus::empty, 20.0f, 0, false}}) {
    SCOPED_TRACE(::testing::Message() << "status " << static_cast<int>(c.status) << ", speed "
                                      << c.speed << ", layer " << c.layer);
    // Sparks of earlier cases go first, so the count after the hit is 0 or 1. The template is
    // spared by its address, since its name is the same.
    for (Object* o : t.world.objects())
      if (o->name() == "Spark" && o != &spark) t.world.destroy(*o);
    log.clear();
    vehicle.status = c.status;

    // A spark at (9, 9, 9) would mean that the second contact was used.
    hit(c.speed, c.layer, {{1.5f, 2.25f, -3.0f}, {9, 9, 9}});

    ASSERT_EQ(spark_clones(), c.sparks ? 1 : 0);
    if (!c.sparks) {
      EXPECT_TRUE(log.lines().empty());
      continue;
    }
    const Object& made = *t.world.objects().back();
    EXPECT_EQ(made.position(), vec3(1.5f, 2.25f, -3.0f));
    EXPECT_EQ(made.rotation(), quat(1, 0, 0, 0));
    EXPECT_EQ(log.messages("info"), (std::vector<std::string>{"(1.50, 2.25, -3.00)"}));
  }
}

TEST_F(Sparks, ACollisionWithoutContactPointsThrowsNothingAndLogsNothing) {
  // Speed and layer would allow a spark here, but an empty list has no first contact to read, so
  // the handler must stop before it logs or clones.
  hit(20.0f, 0, {});
  EXPECT_EQ(spark_clones(), 0);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(Sparks, OnlyTheNewestOfSeveralSparksOutlivesTheFrame) {
  hit(5.0f, 0, {{1, 0, 0}});
  hit(5.0f, 10, {{2, 0, 0}});
  hit(5.0f, 13, {{3, 0, 0}});
  EXPECT_EQ(spark_clones(), 3);
  t.frames();
  ASSERT_EQ(spark_clones(), 1);
  EXPECT_EQ(t.world.objects().back()->position(), vec3(3, 0, 0));
  EXPECT_EQ(sparks.dump_state()["sparks"], 1);
  t.frames();
  EXPECT_EQ(spark_clones(), 1);  // the newest stays until a newer one replaces it
}

TEST_F(Sparks, SparksThatRemovedThemselvesArePrunedWithTheRest) {
  hit(5.0f, 0, {{1, 0, 0}});
  hit(5.0f, 0, {{2, 0, 0}});
  hit(5.0f, 0, {{3, 0, 0}});
  // Car, Spark and Wall hold places 0 to 2, so the first clone is at 3. Pruning has to cope with a
  // spark that is already gone and still keep the newest.
  t.world.destroy(*t.world.objects()[3]);  // the oldest spark
  t.frames();
  EXPECT_EQ(spark_clones(), 1);
  EXPECT_EQ(sparks.dump_state()["sparks"], 1);
  EXPECT_TRUE(log.messages("error").empty());
}

TEST_F(Sparks, AVehicleNotDrivenByThePlayerKeepsItsSparks) {
  hit(5.0f, 0, {{1, 0, 0}});
  hit(5.0f, 0, {{2, 0, 0}});
  // Both sparks were made while the player drove; the change before the frame shows that pruning
  // goes by the status at that moment.
  vehicle.status = VehicleStatus::traffic;
  t.frames();
  EXPECT_EQ(spark_clones(), 2);
}

TEST_F(Sparks, ACloneOfTheCarLeavesTheOriginalsSparksAlone) {
  hit(5.0f, 0, {{1, 0, 0}});
  hit(5.0f, 0, {{2, 0, 0}});
  Object& copy = t.world.clone(car, {50, 0, 0}, quat(1, 0, 0, 0));
  t.frames();
  // The copy starts with no sparks of its own. Had it taken over the list, it would report sparks
  // it never made.
  EXPECT_EQ(copy.get<ColCalculate>().dump_state()["sparks"], 0);
  EXPECT_EQ(spark_clones(), 1);
}

TEST_F(Sparks, MissingPartsEndTheHandlerAtTheirStep) {
  // No rigid body: the speed test fails.
  Object& bodiless = t.object("Bodiless");
  t.world.add<Vehicle>(bodiless).status = VehicleStatus::player;
  t.world.add<ColCalculate>(bodiless).spark = &spark;
  // No vehicle component: the status test fails.
  Object& cart = t.object("Cart");
  cart.set_shape(std::make_unique<ObjectShape>(ObjectShape{{}, BodyData{}}));
  t.world.add<ColCalculate>(cart).spark = &spark;
  t.frames();
  // Drops whatever the start and the frame logged, so the two errors counted below belong to the
  // two collisions.
  log.clear();

  for (Object* o : {&bodiless, &cart}) {
    t.world.deliver_collision(*o, Collision{wall, 0, {{1, 2, 3}}, {}, {0, 0, 20}});
  }
  EXPECT_EQ(spark_clones(), 0);
  EXPECT_EQ(log.messages("error").size(), 2u);

  // No template: the contact is logged, nothing is appended.
  sparks.spark.reset();
  log.clear();
  hit(20.0f, 0);
  EXPECT_EQ(log.messages("info"), (std::vector<std::string>{"(1.00, 2.00, 3.00)"}));
  // The contact is logged before the clone is tried, so one hit leaves both an info line and an
  // error.
  EXPECT_EQ(log.messages("error").size(), 1u);
  EXPECT_EQ(sparks.dump_state()["sparks"], 0);
}

}  // namespace
}  // namespace velmaro::testing
