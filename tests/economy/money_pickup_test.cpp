/*
 * Checks how a money bundle reacts to being touched: who may collect it, what it pays, how it
 * rises and when it vanishes. PickupWorld supplies a wallet and a body tagged "Target". The tests
 * deliver trigger events directly instead of simulating collisions, run frames to let time pass,
 * and then read the wallet, its sound, the stored preferences and the bundle.
 */
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "economy/money_pickup.h"
#include "platform/engine/world_observer.h"
#include "tests/economy/economy_world.h"

namespace velmaro::testing {
namespace {

struct PickupWorld : EconomyWorld {
  PickupWorld() {
    // The wallet has to exist before add_pickup() runs, because each bundle made there is given a
    // pointer to it.
    add_wallet();
    body = &object("Body");
    body->set_tag("Target");
  }
  // The slot is a template argument and must be known at compile time, which is why the table of
  // cases further down holds functions and not slot numbers.
  template <int Slot>
  Object& add_pickup(vec3 position = vec3(0.0f)) {
    Object& bundle = object("Bundle");
    bundle.set_position(position);
    world.add<MoneyPickup<Slot>>(bundle).obj = wallet_object;
    return bundle;
  }
  void touch(Object& bundle, Object& other, World::TriggerPhase phase) {
    world.deliver_trigger(bundle, phase, other);
  }
  Object* body = nullptr;
};

// Reports the body inside the bundle on every physics step, as the physics system would.
class BodyStaysInside final : public Simulation {
 public:
  // Keeps references only, so the world, the bundle and the body must outlive this object.
  BodyStaysInside(World& world, Object& bundle, Object& body)
      : world_(world), bundle_(bundle), body_(body) {}
  void step(float) override { world_.deliver_trigger(bundle_, World::TriggerPhase::stay, body_); }

 private:
  World& world_;
  Object& bundle_;
  Object& body_;
};

TEST(MoneyPickup, TheTargetBodyCollectsOnceAndTheBundleVanishesATenthLater) {
  struct Case {
    const char* key;
    std::function<Object&(PickupWorld&)> add;
    int slot;
  };
  const Case cases[] = {
      {"aaa", [](PickupWorld& w) -> Object& { return w.add_pickup<0>(); }, 0},
      {"aaa1", [](PickupWorld& w) -> Object& { return w.add_pickup<1>(); }, 1},
      {"aaa29", [](PickupWorld& w) -> Object& { return w.add_pickup<29>(); }, 29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    PickupWorld w;
    Object& bundle = c.add(w);
    // The bundle gets its first frame before anything touches it.
    w.frames(1);
    w.touch(bundle, *w.body, World::TriggerPhase::enter);
    EXPECT_EQ(w.sound->plays(), 1);
    EXPECT_EQ(w.wallet().pox, 1000);
    EXPECT_EQ(w.wallet().sum[c.slot], 1);
    w.frames(5);  // 0.083 s
    EXPECT_FALSE(bundle.destroyed());
    w.frames(2);  // 0.117 s
    EXPECT_EQ(w.world.find_object("Bundle"), nullptr);
    EXPECT_EQ(w.prefs.get_int(c.key), 1);
    EXPECT_EQ(w.prefs.get_int("Int"), 1000);
    // Slot 0 uses the bare key "aaa", while the others append their number, as in "aaa29".
    EXPECT_FALSE(w.prefs.has_key("aaa0"));
    EXPECT_EQ(w.balance->text, "1,000");
  }
}

TEST(MoneyPickup, ASecondTargetColliderBeforeTheBundleIsGonePaysNothingMore) {
  PickupWorld w;
  Object& bundle = w.add_pickup<4>();
  Object& second = w.object("Second body part");
  second.set_tag("Target");
  w.frames(1);
  w.touch(bundle, *w.body, World::TriggerPhase::enter);
  // Two frames are 0.033 s, so the bundle is still waiting to vanish when the second body part
  // touches it.
  w.frames(2);
  w.touch(bundle, second, World::TriggerPhase::enter);
  EXPECT_EQ(w.wallet().pox, 1000);
  EXPECT_EQ(w.sound->plays(), 1);
}

TEST(MoneyPickup, OtherTagsNeitherCollectNorLift) {
  PickupWorld w;
  Object& bundle = w.add_pickup<2>({1, 2, 3});
  Object& walker = w.object("Walker");
  walker.set_tag("Player");
  Object& crate = w.object("Crate");
  w.frames(1);
  // One has a different tag and the other was given none. Both send enter and stay, so neither
  // paying nor rising may be set off.
  for (Object* other : {&walker, &crate}) {
    w.touch(bundle, *other, World::TriggerPhase::enter);
    w.touch(bundle, *other, World::TriggerPhase::stay);
  }
  w.frames(10);
  EXPECT_FALSE(bundle.destroyed());
  EXPECT_EQ(bundle.position(), vec3(1, 2, 3));
  EXPECT_EQ(w.wallet().pox, 0);
  EXPECT_EQ(w.sound->plays(), 0);
}

TEST(MoneyPickup, RisesAlongItsOwnTiltedUpAxisAt13UnitsASecond) {
  PickupWorld w;
  Object& bundle = w.add_pickup<7>({5, 1, -2});
  bundle.set_euler_angles({30, 45, 10});
  bundle.set_local_scale({3, 3, 3});
  // The bundle's own axis is read after it is tilted. The scale of 3 must not change the speed.
  const vec3 up = bundle.up();
  BodyStaysInside inside(w.world, bundle, *w.body);
  w.world.set_simulation(&inside);
  // Each step lifts the bundle by 13 × 0.02 = 0.26 units, so 50 steps make 13 units along the
  // axis.
  w.seconds(1);  // 50 physics steps of 0.02 s
  const vec3 moved = bundle.position() - vec3(5, 1, -2);
  EXPECT_NEAR(moved.x, 13 * up.x, 1e-3);
  EXPECT_NEAR(moved.y, 13 * up.y, 1e-3);
  EXPECT_NEAR(moved.z, 13 * up.z, 1e-3);
  // With an almost upright bundle, a rise along the world's up axis would give nearly the same
  // numbers.
  EXPECT_LT(up.y, 0.9f);  // really tilted
  // The simulation is a local that is destroyed before the world, so the world must let go of it
  // first.
  w.world.set_simulation(nullptr);
}

TEST(MoneyPickup, AnAlreadyCollectedBundleVanishesATenthAfterItsFirstFrameAndPaysNothing) {
  PickupWorld w;
  // The mark is stored before the bundle exists, as if an earlier run had collected it.
  w.prefs.set_int("aaa5", 1);
  Object& bundle = w.add_pickup<5>();
  w.frames(1);
  w.touch(bundle, *w.body, World::TriggerPhase::enter);
  w.frames(5);  // first frame at 0.017 s, now 0.1 s
  EXPECT_FALSE(bundle.destroyed());
  // The tenth of a second counts from the first frame, 0.017 + 0.1 = 0.117 s, and these two frames
  // bring the time to 0.133 s.
  w.frames(2);
  EXPECT_EQ(w.world.find_object("Bundle"), nullptr);
  EXPECT_EQ(w.wallet().pox, 0);
  EXPECT_EQ(w.sound->plays(), 0);
}

TEST(MoneyPickup, WithoutAWalletObjectTheTouchEndsBeforeAnythingHappens) {
  PickupWorld w;
  // Built by hand because add_pickup() would set the wallet object. The wallet is in the world,
  // but this bundle has no link to it.
  Object& bundle = w.object("Bundle");
  w.world.add<MoneyPickup<3>>(bundle);
  w.frames(1);
  w.touch(bundle, *w.body, World::TriggerPhase::enter);
  w.frames(10);
  EXPECT_FALSE(bundle.destroyed());
  EXPECT_EQ(w.sound->plays(), 0);
  EXPECT_EQ(w.wallet().pox, 0);
}

}  // namespace
}  // namespace velmaro::testing
