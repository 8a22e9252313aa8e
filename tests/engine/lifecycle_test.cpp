/*
 * Pins the order in which World runs component hooks, and what happens to objects, references and
 * handlers when something is destroyed, fails or is cloned. Recorder components write "name:hook"
 * lines to one journal, and the tests compare it whole, so an extra or missing call fails as well
 * as a wrong order. The journal is reached through a static pointer. Tests that build their own
 * World set that pointer before adding a Recorder and clear it before the vector goes away.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/test_world.h"

namespace velmaro::testing {
namespace {

using ::testing::ElementsAre;

// Creation happens inside add(), before it returns, while start waits for the first frame.
TEST(Lifecycle, CreatedThenStartedBeforeTheFirstFrame) {
  TestWorld t;
  Object& a = t.world.create_object("a");
  t.world.add<Recorder>(a);
  EXPECT_EQ(t.journal, (std::vector<std::string>{"a:create"}));
  t.frames(2);
  EXPECT_EQ(t.journal, (std::vector<std::string>{"a:create", "a:start", "a:frame", "a:frame"}));
}

TEST(Lifecycle, ComponentAddedDuringAFrameStartsBeforeItsOwnFirstFrame) {
  TestWorld t;
  Object& a = t.world.create_object("a");
  auto& spawner = t.world.add<Recorder>(a);
  spawner.on_frame_do = [&](Recorder& self) {
    // The check on frames limits this to one spawn. In the first frame b is created at once, in
    // the middle of a's handler, but it gets no frame hook until the second, after its start.
    if (self.frames == 1) t.world.add<Recorder>(t.world.create_object("b"));
  };
  t.frames(2);
  EXPECT_EQ(t.journal, (std::vector<std::string>{"a:create", "a:start", "a:frame", "b:create",
                                                 "b:start", "a:frame", "b:frame"}));
}

TEST(Lifecycle, InactiveObjectIsCreatedWhenFirstActivated) {
  TestWorld t;
  Object& parent = t.world.create_object("parent");
  parent.set_active(false);
  Object& child = t.world.create_object("child", &parent);
  t.world.add<Recorder>(child);
  t.frames(1);
  EXPECT_TRUE(t.journal.empty());
  // active() takes the parent into account, while active_self() is the object's own flag. The
  // child is therefore inactive without ever having been switched off itself.
  EXPECT_FALSE(child.active());
  EXPECT_TRUE(child.active_self());
  parent.set_active(true);
  t.frames(1);
  EXPECT_EQ(t.journal, (std::vector<std::string>{"child:create", "child:start", "child:frame"}));
}

TEST(Lifecycle, ComponentAddedWhileInactiveIsCreatedOnActivation) {
  TestWorld t;
  Object& a = t.world.create_object("a");
  // The label is set after add() has already run the create hook, so that entry still carries the
  // object's name and reads "a:create". The second component is added while a is inactive, so its
  // label is in place by the time its create hook runs on activation.
  t.world.add<Recorder>(a).label = "first";
  a.set_active(false);
  t.world.add<Recorder>(a).label = "second";
  t.frames(1);
  a.set_active(true);
  t.frames(1);
  EXPECT_EQ(t.journal, (std::vector<std::string>{"a:create", "second:create", "first:start",
                                                 "second:start", "first:frame", "second:frame"}));
}

TEST(Lifecycle, DisabledComponentGetsNoFramesAndStartsWhenEnabled) {
  TestWorld t;
  auto& r = t.world.add<Recorder>(t.world.create_object("a"));
  // The component was created while enabled. Disabling it before the first frame holds back both
  // start and frame, and start is made up for later rather than lost.
  r.set_enabled(false);
  t.frames(2);
  EXPECT_EQ(t.journal, (std::vector<std::string>{"a:create"}));
  r.set_enabled(true);
  t.frames(1);
  EXPECT_EQ(t.journal, (std::vector<std::string>{"a:create", "a:start", "a:frame"}));
}

TEST(Destroy, FirstDelayedRequestWins) {
  TestWorld t;
  Object& a = t.world.create_object("a");
  t.world.destroy(a, 0.1f);
  t.world.destroy(a, 5.0f);
  t.frames(5);  // 0.083 s
  EXPECT_FALSE(a.destroyed());
  // The object is gone after the next two frames, so the reference a can't be asked any more. The
  // handle can, because it reports the loss.
  Ref<Object> handle(&a);
  t.frames(2);  // 0.117 s
  EXPECT_FALSE(handle.alive());
  EXPECT_EQ(t.world.find_object("a"), nullptr);
}

TEST(Destroy, AtOnceTakesChildrenAndHandlesReadAsGone) {
  TestWorld t;
  Object& a = t.world.create_object("a");
  Object& b = t.world.create_object("b", &a);
  Ref<Object> child(&b);
  Ref<Recorder> component(&t.world.add<Recorder>(b));
  t.world.destroy(a);
  // The handles read as gone as soon as destroy() returns, without waiting for a frame. Using one
  // then throws instead of returning a dangling object.
  EXPECT_FALSE(child.alive());
  EXPECT_FALSE(component.alive());
  EXPECT_THROW(child.get(), MissingReference);
  t.frames(1);
  EXPECT_TRUE(t.world.objects().empty());
}

TEST(Destroy, EveryCreatedComponentHearsOfItOnceButNotWhenTheWorldEnds) {
  std::vector<std::string> journal;
  Recorder::journal = &journal;
  {
    Services services;
    World world(test_types(), services);
    Object& a = world.create_object("a");
    world.add<Recorder>(world.create_object("b", &a));
    Object& asleep = world.create_object("asleep", &a);
    // This object is never activated, so its component never gets a create hook and must get no
    // destroy hook either.
    asleep.set_active(false);
    world.add<Recorder>(asleep);
    world.add<Recorder>(world.create_object("kept"));
    world.run_frame(1.0f / 60.0f);
    journal.clear();
    world.destroy(a);
    // The repeated request must not produce a second "b:destroy".
    world.destroy(a);
    world.run_frame(1.0f / 60.0f);
  }
  // The pointer is cleared only after the world has ended. A destroy hook run by the world's
  // destructor would therefore still reach the journal and fail the comparison.
  Recorder::journal = nullptr;
  EXPECT_EQ(journal, (std::vector<std::string>{"b:destroy", "kept:frame"}));
}

// A failing step ends its own handler; the steps before it keep their effect and every
// other handler still runs.
class Fragile : public Component {
 public:
  Ref<Object> panel;
  int before = 0;
  int after = 0;
  void on_frame() override {
    ++before;
    // With panel unset this throws, so before is counted and after is not.
    panel->set_active(false);
    ++after;
  }
  static void describe(TypeBuilder<Fragile>& type) { type.field("panel", &Fragile::panel); }
};

TEST(Hooks, MissingReferenceStopsOneHandlerAndTheOthersRun) {
  TypeRegistry types;
  register_engine_types(types);
  types.add<Fragile>("Fragile");
  types.add<Recorder>("Recorder");
  Services services;
  World world(types, services);
  std::vector<std::string> journal;
  Recorder::journal = &journal;
  LogCapture log;

  // The failing component is added first, so the healthy one shows that the frame carries on past
  // the failure.
  auto& fragile = world.add<Fragile>(world.create_object("broken"));
  world.add<Recorder>(world.create_object("healthy"));
  world.run_frame(1.0f / 60);
  Recorder::journal = nullptr;

  EXPECT_EQ(fragile.before, 1);
  EXPECT_EQ(fragile.after, 0);
  EXPECT_THAT(journal, ElementsAre("healthy:create", "healthy:start", "healthy:frame"));
  ASSERT_EQ(log.messages("error").size(), 1u);
  EXPECT_EQ(log.messages("error")[0],
            "object \"broken\", component Fragile, hook frame: unset object in field \"panel\"");
}

// The long-lived pattern: the first instance keeps itself across loads; a later one, while
// the first lives, destroys its own object.
class Keeper : public Component {
 public:
  // One reference is shared by the whole class and carries over between tests. It must read as
  // gone once its world ends, or the next world's first Keeper would destroy itself.
  static inline Ref<Keeper> instance;
  void on_create() override {
    if (instance.alive()) {
      destroy(object());
      // Returning here keeps the doomed second instance from taking over the shared reference.
      return;
    }
    object().keep_across_loads();
    instance = this;
  }
};

TEST(Hooks, SecondLongLivedObjectDestroysItself) {
  TypeRegistry types;
  types.add<Keeper>("Keeper");
  Services services;
  World world(types, services);
  Object& first = world.create_object("first");
  world.add<Keeper>(first);
  Object& second = world.create_object("second");
  world.add<Keeper>(second);
  world.run_frame(1.0f / 60);
  EXPECT_EQ(Keeper::instance.get_or_null(), first.find<Keeper>());
  EXPECT_TRUE(first.kept_across_loads());
  EXPECT_EQ(world.find_object("second"), nullptr);
}

TEST(Hooks, ClassWideReferenceReadsAsGoneWhenItsWorldEnds) {
  {
    TypeRegistry types;
    types.add<Keeper>("Keeper");
    Services services;
    World world(types, services);
    world.add<Keeper>(world.create_object("only"));
    EXPECT_TRUE(Keeper::instance.alive());
  }
  EXPECT_FALSE(Keeper::instance.alive());
}

TEST(Clone, CopiesComponentsChildrenAndRemapsInnerReferences) {
  TypeRegistry types;
  register_engine_types(types);
  types.add<Fragile>("Fragile");
  Services services;
  World world(types, services);
  Object& original = world.create_object("car");
  Object& wheel = world.create_object("wheel", &original);
  Object& outside = world.create_object("outside");
  // The two references differ on purpose: inner points at a child inside the cloned tree, outer at
  // an object outside it.
  auto& inner = world.add<Fragile>(original);
  inner.panel = &wheel;
  auto& outer = world.add<Fragile>(wheel);
  outer.panel = &outside;

  Object& copy = world.clone(original, {1, 2, 3}, rotation_from_euler({0, 90, 0}));
  ASSERT_EQ(copy.children().size(), 1u);
  EXPECT_EQ(copy.position(), vec3(1, 2, 3));
  EXPECT_NE(&copy.child(0), &wheel);
  // The inner reference now points at the copy's own wheel, while the outer one still points at
  // the same outside object. Without the remapping, a cloned car would act on the original's
  // wheel.
  EXPECT_EQ(copy.get<Fragile>().panel.get_or_null(), &copy.child(0));
  EXPECT_EQ(copy.child(0).get<Fragile>().panel.get_or_null(), &outside);
}

}  // namespace
}  // namespace velmaro::testing
