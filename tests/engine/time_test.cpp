/*
 * Steps a World by hand, a sixtieth of a second per frame, and checks when deferred calls and
 * routines run, how they end and how the clock treats scale and long frames. Each test has its own
 * registry, world and Waiter, whose `steps` list shows what ran and in which order. Game time
 * moves only through run_frame, so a test of ten seconds does not take ten seconds.
 */
#include <gtest/gtest.h>

#include "tests/engine/test_world.h"

namespace velmaro::testing {
namespace {

class Waiter : public Component {
 public:
  std::vector<std::string> steps;
  void Ring() { steps.push_back("ring"); }
  Routine wait_twice() {
    steps.push_back("begin");
    co_await wait_seconds(1.0f);
    steps.push_back("one second");
    co_await end_of_frame();
    steps.push_back("end of frame");
  }
  Routine fail_after_wait() {
    co_await wait_seconds(0.0f);
    throw MissingReference("unset object");
  }
  static void describe(TypeBuilder<Waiter>& type) { type.operation("Ring", &Waiter::Ring); }
};

struct TimeFixture : ::testing::Test {
  // Declaration order matters here: the world is built from the registry and the services, and the
  // waiter from the world.
  TypeRegistry types = [] {
    TypeRegistry r;
    register_engine_types(r);
    r.add<Waiter>("Waiter");
    r.add<Recorder>("Recorder");
    return r;
  }();
  Services services;
  World world{types, services};
  Waiter& waiter = world.add<Waiter>(world.create_object("waiter"));

  void frames(int n) {
    for (int i = 0; i < n; ++i) world.run_frame(1.0f / 60);
  }
};

TEST_F(TimeFixture, EveryDeferredCallIsItsOwn) {
  waiter.call_later("Ring", 0.6f);
  frames(12);  // 0.2 s
  // Due at 0.2 + 0.6 = 0.8 s. If it replaced the first call of the same name, `steps` would still
  // be empty at 0.6 s.
  waiter.call_later("Ring", 0.6f);
  frames(24);  // 0.6 s: the first is due
  EXPECT_EQ(waiter.steps.size(), 1u);
  frames(12);  // 0.8 s: the second too
  EXPECT_EQ(waiter.steps.size(), 2u);
}

TEST_F(TimeFixture, TimeScaleZeroHoldsCallsAndWaitsButNotFrames) {
  std::vector<std::string> journal;
  Recorder::journal = &journal;
  world.add<Recorder>(world.create_object("ticker"));
  waiter.call_later("Ring", 0.5f);
  waiter.start_routine(waiter.wait_twice());
  world.time().set_scale(0.0f);
  // Ten seconds of frames at scale zero. "begin" is there all the same, because it comes before
  // the routine's first wait.
  frames(600);
  EXPECT_EQ(waiter.steps, (std::vector<std::string>{"begin"}));
  EXPECT_EQ(world.time().now(), 0.0);
  world.time().set_scale(1.0f);
  // One frame more than a second, so rounding in the summed steps cannot leave the one-second wait
  // just short. The ticker has then seen 600 + 61 = 661 frames.
  frames(61);
  EXPECT_EQ(waiter.steps,
            (std::vector<std::string>{"begin", "ring", "one second", "end of frame"}));
  // The local journal dies before the fixture's world does, so the pointer must be cleared before
  // the test returns.
  Recorder::journal = nullptr;
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "ticker:frame"), 661);
}

TEST_F(TimeFixture, RoutineEndsWithItsObject) {
  waiter.start_routine(waiter.wait_twice());
  EXPECT_EQ(world.scheduler().pending_routines(), 1u);
  world.destroy(waiter.object());
  frames(120);
  EXPECT_EQ(world.scheduler().pending_routines(), 0u);
}

TEST_F(TimeFixture, ARoutineThatThrowsIsLoggedAndEnds) {
  LogCapture log;
  waiter.start_routine(waiter.fail_after_wait());
  frames(2);
  // The exception must not leave run_frame, which would fail the test. It ends up in the log under
  // the component's type, with "routine" as the hook.
  EXPECT_TRUE(log.contains("error", "component Waiter, hook routine: unset object"));
  EXPECT_EQ(world.scheduler().pending_routines(), 0u);
}

TEST_F(TimeFixture, AnUnknownOperationIsLoggedNotScheduled) {
  LogCapture log;
  waiter.call_later("Rign", 0.1f);
  // No frame has run yet, so the name has to be looked up when the call is made, not when it falls
  // due.
  EXPECT_EQ(world.scheduler().pending_calls(), 0u);
  EXPECT_TRUE(log.contains("error", "Waiter has no operation \"Rign\""));
}

TEST_F(TimeFixture, LongHitchCountsAsAThirdOfASecond) {
  world.run_frame(5.0f);
  EXPECT_FLOAT_EQ(world.time().frame_step(), 1.0f / 3.0f);
}

}  // namespace
}  // namespace velmaro::testing
