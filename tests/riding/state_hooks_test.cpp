/*
 * Checks components that react to animator states and triggers: the idle hook that picks a blend
 * value and counts towards sleep, the root motion switch, and the component that holds an animator
 * back until something touches its object. The idle and root motion hooks are called directly, so
 * no frame runs and their effect can be checked after a single call. The trigger tests run whole
 * frames, since there the animator itself must start its state and call the hook.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/packages/animator.h"
#include "platform/packages/horse_controller.h"
#include "riding/animator_on.h"
#include "riding/blend_idle.h"
#include "riding/root_motion_off.h"
#include "tests/riding/riding_test_world.h"

namespace velmaro::testing {
namespace {

const AnimatorStateInfo kIdle{"Idle", "Idle", 0, {}};

struct IdleHooks : ::testing::Test {
  RidingWorld t;
  Object& horse = t.make("Horse");
  Animator& animator = t.add<Animator>(horse);
  HorseController& controller = t.add<HorseController>(horse);
  BlendIdle& blend = t.add<BlendIdle>(horse);
  RootMotionOff& root = t.add<RootMotionOff>(horse);

  // Calls the hook as an animator would on entering the state. A count that changes between two
  // calls can therefore only come from the hook.
  void enter_idle() { blend.on_state_enter(animator, kIdle, 0); }
};

// An entry is counted first and then compared, and the flag needs a count above the threshold. The
// tenth entry gives 10, which is not above 10; the eleventh would give 11, so it sets the flag and
// puts the count back to 0.
TEST_F(IdleHooks, TheEleventhEntryAtThresholdTenSetsTheSleepFlagAndRestartsTheCount) {
  ASSERT_EQ(controller.sleep_threshold, 10);
  for (int entry = 1; entry <= 10; ++entry) {
    enter_idle();
    EXPECT_EQ(controller.sleep_counter, entry);
    EXPECT_FALSE(controller.sleeping);
  }
  enter_idle();
  EXPECT_TRUE(controller.sleeping);
  EXPECT_EQ(controller.sleep_counter, 0);
  enter_idle();
  EXPECT_EQ(controller.sleep_counter, 1);
}

TEST_F(IdleHooks, AtThresholdZeroEveryEntrySetsTheSleepFlag) {
  controller.sleep_threshold = 0;
  for (int entry = 1; entry <= 3; ++entry) {
    // Cleared by hand so that the check proves this entry set the flag and not an earlier one.
    controller.sleeping = false;
    enter_idle();
    EXPECT_TRUE(controller.sleeping);
    EXPECT_EQ(controller.sleep_counter, 0);
  }
}

// The count stops at INT32_MAX, and since nothing can be above that threshold the flag stays off.
// A plain increment here would be signed overflow, which is undefined behaviour.
TEST_F(IdleHooks, ACountAtTheTopOfItsRangeDoesNotOverflow) {
  controller.sleep_threshold = INT32_MAX;
  controller.sleep_counter = INT32_MAX;
  enter_idle();
  EXPECT_EQ(controller.sleep_counter, INT32_MAX);
  EXPECT_FALSE(controller.sleeping);
}

// Whole numbers alone would fail the fractional check. If the draws are uniform, 400 of them all
// miss the lowest eighth of the range with a chance of about 10^-23, so the two limits at the end
// do not make the test flaky.
TEST_F(IdleHooks, HorseFloatTakesRealValuesFromZeroToFour) {
  float lowest = 4.0f, highest = 0.0f;
  bool fractional = false;
  for (int i = 0; i < 400; ++i) {
    enter_idle();
    const float value = animator.get_float("HorseFloat");
    ASSERT_GE(value, 0.0f);
    ASSERT_LE(value, 4.0f);
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
    fractional = fractional || value != std::floor(value);
  }
  EXPECT_TRUE(fractional);
  EXPECT_LT(lowest, 0.5f);
  EXPECT_GT(highest, 3.5f);
}

// A missing HorseController is a normal case for the hook: it skips the counting and logs nothing.
TEST(IdleHooksAlone, WithoutAHorseControllerOnlyHorseFloatIsWritten) {
  RidingWorld t;
  Object& statue = t.make("Statue");
  Animator& animator = t.add<Animator>(statue);
  LogCapture log;
  t.add<BlendIdle>(statue).on_state_enter(animator, kIdle, 0);
  EXPECT_GT(animator.get_float("HorseFloat"), 0.0f);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(IdleHooks, RootMotionIsOffInsideTheStateAndOnAfterEveryExit) {
  animator.root_motion = false;
  root.on_state_leave(animator, kIdle, 0);
  EXPECT_TRUE(animator.root_motion);  // on after an exit, whatever it was before
  root.on_state_enter(animator, kIdle, 0);
  root.on_state_enter(animator, kIdle, 0);
  EXPECT_FALSE(animator.root_motion);
  root.on_state_leave(animator, kIdle, 0);
  EXPECT_TRUE(animator.root_motion);  // no count: one exit after two entries is enough
}

struct TriggerStarted : ::testing::Test {
  RidingWorld t;
  Object& door = t.make("Door");
  Animator& animator = t.add<Animator>(door);
  HookJournal& journal = t.add<HookJournal>(door);
  Object& stone = t.make_tagged("Stone", "Untagged");

  TriggerStarted() {
    t.add<AnimatorON>(door);
    // The hook list names the journal by its registered type name, and the journal sits on the
    // same object as the animator.
    animator.states = nlohmann::json::array({{{"name", "Open"}, {"hooks", {"HookJournal"}}}});
    // Several frames pass so that an animator that was not held back would have entered Open by
    // now.
    t.frames(3);
  }
};

TEST_F(TriggerStarted, TheAnimatorWaitsForAnyColliderThenRunsForGood) {
  EXPECT_FALSE(animator.enabled());
  EXPECT_TRUE(journal.calls.empty());
  // The stone carries no special tag, which shows that the trigger does not filter by tag. The
  // animator enters its state in the frame that follows.
  t.enter(door, stone);
  t.frames();
  EXPECT_TRUE(animator.enabled());
  EXPECT_EQ(journal.calls, (std::vector<std::string>{"enter Open"}));
  t.leave(door, stone);
  t.enter(door, stone);
  t.frames();
  EXPECT_TRUE(animator.enabled());
}

TEST(TriggerStartedAlone, WithoutAnAnimatorEveryHandlerEndsAndNothingBreaks) {
  RidingWorld t;
  Object& door = t.make("Door");
  t.add<AnimatorON>(door);
  LogCapture log;
  t.frames();
  t.enter(door, t.make("Stone"));
  // One error comes from the first frame and one from the trigger: both handlers need the
  // animator, and the first failure does not keep the second from running.
  EXPECT_EQ(log.messages("error").size(), 2u);
}

}  // namespace
}  // namespace velmaro::testing
