/*
 * Drives the animator's state graph in two ways: through the Stable scene, loaded from disk with a
 * horse and a rider, and through small graphs written as JSON text. The scene tests set parameters
 * or switch components, run frames, and only then read the state and the journal of hook calls,
 * since the graph moves on while frames run. Faulty graphs are tried at both points where they can
 * be caught. Filled in from code, a fault becomes one logged error once frames run; in a scene
 * file it is a SceneError thrown by the parser.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/scene_file.h"
#include "platform/packages/animator.h"
#include "platform/packages/horse_controller.h"
#include "riding/blend_idle.h"
#include "tests/riding/riding_test_world.h"

namespace velmaro::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Loads the Stable scene afresh for each test, as GoogleTest builds a new fixture every time. The
// world in t owns the horse and its components; the three pointers only borrow them and are valid
// while t lives.
struct StableScene : ::testing::Test {
  RidingWorld t;
  Object* horse = nullptr;
  Animator* animator = nullptr;
  HookJournal* journal = nullptr;

  // The root is set first, so that "Stable" is found among the tests' own scenes. EXPECT is used
  // because the ASSERT macros return from the function, which a constructor does not allow.
  StableScene() {
    t.world.scenes().set_root(std::filesystem::path(VELMARO_SOURCE_DIR) / "tests/riding/scenes");
    EXPECT_TRUE(t.world.scenes().load_now("Stable"));
    horse = t.world.find_object("Horse");
    animator = &horse->get<Animator>();
    journal = &horse->get<HookJournal>();
  }
  // Reads layer 0 only; a test that cares about another layer asks the animator itself.
  std::string state() const { return animator->current_state(0).name; }
};

TEST_F(StableScene, TransitionsRunAndHooksHearEveryEntryAndExit) {
  t.frames();
  EXPECT_EQ(state(), "Idle");
  EXPECT_EQ(animator->current_state(1).name, "Ears");
  // The Ears state on layer 1 has been entered too, but the journal holds only what happened on
  // layer 0.
  EXPECT_THAT(journal->calls, ElementsAre("enter Idle"));
  animator->set_float("Speed", 1.0f);
  t.frames();
  EXPECT_EQ(state(), "Walk");
  EXPECT_TRUE(animator->state_has_tag(0, "Walk"));
  // Root motion is off while the horse walks and on again once it is back in Idle, as checked
  // below.
  EXPECT_FALSE(animator->root_motion);
  animator->set_float("Speed", 0.0f);
  t.frames();
  EXPECT_EQ(state(), "Idle");
  EXPECT_TRUE(animator->root_motion);
  // A change of state calls the old state's leave before the new state's enter.
  EXPECT_THAT(journal->calls,
              ElementsAre("enter Idle", "leave Idle", "enter Walk", "leave Walk", "enter Idle"));
  const auto dump = animator->dump_state();
  EXPECT_EQ(dump["layers"][0]["state"], "Idle");
  EXPECT_EQ(dump["floats"]["Speed"], 0.0f);
  EXPECT_EQ(dump["bools"]["Sleep"], false);
}

TEST_F(StableScene, ADisabledAnimatorNeitherMovesOnNorCallsHooks) {
  horse->get<HorseController>().set_enabled(false);  // it would write the horse's real speed
  t.frames();
  animator->set_enabled(false);
  // The value is stored although the animator is disabled, and takes effect after it is enabled
  // again: the horse then walks without a second set_float.
  animator->set_float("Speed", 1.0f);
  t.frames(5);
  EXPECT_EQ(state(), "Idle");
  EXPECT_THAT(journal->calls, ElementsAre("enter Idle"));
  animator->set_enabled(true);
  t.frames();
  EXPECT_EQ(state(), "Walk");
}

TEST_F(StableScene, TheIdleLoopCountsTheHorseToSleepAndTheControllerPassesTheFlagOn) {
  auto& controller = horse->get<HorseController>();
  t.frames(1, 0.25f);  // entry 1
  // Steps of 0.25 add up without rounding error in a float, so 8 of them make exactly 2 seconds
  // and the loop ends fall on frames.
  t.frames(8, 0.25f);  // two more loops of a second: entries 2 and 3, past the threshold of 2
  EXPECT_TRUE(controller.sleeping);
  // The count starts again from zero once the horse is asleep.
  EXPECT_EQ(controller.sleep_counter, 0);
  // The controller's flag still has to reach the animator's parameter, and the transition has to
  // act on it, hence the further frames.
  t.frames(2);
  EXPECT_TRUE(animator->get_bool("Sleep"));
  EXPECT_EQ(state(), "Sleep");
  // The Sleep state carries the tag "Idle", so code that asks by tag still sees an idle horse
  // while the name says Sleep.
  EXPECT_TRUE(animator->state_has_tag(0, "Idle"));
}

TEST_F(StableScene, TheRiderIsAHumanoidWithHandsFromTheScene) {
  auto& rider = t.world.find_object("Rider")->get<Animator>();
  EXPECT_EQ(rider.bone(HumanBone::left_hand)->name(), "LeftHand");
  EXPECT_EQ(rider.bone(HumanBone::right_hand)->name(), "RightHand");
  // The horse has no hands: bone() then gives a handle that is not alive, which a caller must
  // check before using it.
  EXPECT_FALSE(animator->bone(HumanBone::left_hand).alive());
}

// The reference is checked while the scene is parsed, before any world holds the object. The
// message has to give both the field and the id that was not found.
TEST(AnimatorFields, AHandThatIsNotAnObjectOfTheSceneIsASceneError) {
  const std::string text = R"({"objects": [{"id": "a", "name": "A", "components": [
      {"type": "Animator", "fields": {"left_hand": "nowhere"}}]}]})";
  try {
    parse_scene(text, "Bad", "scenes/Bad.json", riding_test_types());
    FAIL() << "no error";
  } catch (const SceneError& error) {
    EXPECT_THAT(error.what(), HasSubstr("left_hand"));
    EXPECT_THAT(error.what(), HasSubstr("nowhere"));
  }
}

// One faulty graph: the JSON texts for the animator's three fields, where "null" leaves a field
// without data, and a part of the error expected.
struct BadStates {
  // Also serves as the test's name in GoogleTest, so it must be unique and made of letters and
  // digits.
  const char* what;
  const char* parameters;
  const char* states;
  const char* transitions;
  const char* message;
};

class AnimatorChecks : public ::testing::TestWithParam<BadStates> {};

TEST_P(AnimatorChecks, BadStateDataIsOneErrorNamingTheObjectAndLeavesNoStates) {
  const BadStates& bad = GetParam();
  RidingWorld t;
  Object& pony = t.make("Pony");
  auto& animator = t.add<Animator>(pony);
  // The pony does carry a hook component, yet the case that names RootMotionOff must still fail:
  // the very component named has to be there.
  t.add<BlendIdle>(pony);
  animator.parameters = nlohmann::json::parse(bad.parameters);
  animator.states = nlohmann::json::parse(bad.states);
  animator.transitions = nlohmann::json::parse(bad.transitions);
  // Must exist before the frames run, because the error is logged then and not when the fields are
  // assigned.
  LogCapture log;
  t.frames(2);
  const auto errors = log.messages("error");
  // Two frames but one error: the animator does not repeat its complaint each frame. ASSERT guards
  // the errors[0] that follows.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("animator on object \"Pony\""));
  EXPECT_THAT(errors[0], HasSubstr(bad.message));
  // One fault discards the whole graph, even when the states are sound and only a transition or a
  // parameter is wrong.
  EXPECT_EQ(animator.layer_count(), 0);
}

// Sound states, so that in the cases using them the fault lies in the transitions or the
// parameters. The second list has a state on both layers, which leaves the transition between them
// as the only fault.
constexpr const char* kIdle = R"([{"name": "Idle"}])";
constexpr const char* kTwoLayers = R"([{"name": "Idle"}, {"name": "Aim", "layer": 1}])";

// The values 1e39, 1e308 and -1e308 are all finite as doubles, so they parse, but a float ends
// near 3.4e38. In TypeMismatch the start value 0 makes Speed a number parameter, which is why
// comparing it with true is refused; BoolOrdered declares nothing and fails on the operator alone.
INSTANTIATE_TEST_SUITE_P(
    Faults, AnimatorChecks,
    ::testing::Values(
        BadStates{"StatesNotAList", "null", R"({"name": "Idle"})", "null",
                  "states: expected a list"},
        BadStates{"NoName", "null", R"([{"tag": "Idle"}])", "null", "state #0: missing \"name\""},
        BadStates{"TwiceNamed", "null", R"([{"name": "Idle"}, {"name": "Idle"}])", "null",
                  "\"Idle\" is used twice"},
        BadStates{"MisspeltKey", "null", R"([{"name": "Idle", "tags": "Idle"}])", "null",
                  "unknown key \"tags\""},
        BadStates{"LayerGap", "null", R"([{"name": "Aim", "layer": 1}])", "null",
                  "layer 0 has no state"},
        BadStates{"NegativeLayer", "null", R"([{"name": "Aim", "layer": -1}])", "null",
                  "\"layer\" must be a whole number"},
        BadStates{"UnknownHook", "null", R"([{"name": "Idle", "hooks": ["BlendIdel"]}])", "null",
                  "hook \"BlendIdel\" is not a component type"},
        BadStates{"AbsentHook", "null", R"([{"name": "Idle", "hooks": ["RootMotionOff"]}])", "null",
                  "hook \"RootMotionOff\" has no component on the animator's object"},
        BadStates{"UnknownTarget", "null", kIdle, R"([{"from": "Idle", "to": "Gallop"}])",
                  "transition #0: \"to\" names no state: \"Gallop\""},
        BadStates{"CrossesLayers", "null", kTwoLayers, R"([{"from": "Idle", "to": "Aim"}])",
                  "a transition stays on its layer"},
        BadStates{"NegativeAfter", "null", kIdle,
                  R"([{"from": "Idle", "to": "Idle", "after": -1}])",
                  "\"after\" must be a number of seconds"},
        BadStates{"BoolOrdered", "null", kIdle,
                  R"([{"from": "Idle", "to": "Idle", "conditions":
                      [{"parameter": "Sleep", "op": ">", "value": true}]}])",
                  "condition #0: true or false can only be compared with == or !="},
        BadStates{"UnknownOp", "null", kIdle,
                  R"([{"from": "Idle", "to": "Idle", "conditions":
                      [{"parameter": "Speed", "op": "=>", "value": 1}]}])",
                  "\"op\" must be one of"},
        BadStates{"TypeMismatch", R"({"Speed": 0})", kIdle,
                  R"([{"from": "Idle", "to": "Idle", "conditions":
                      [{"parameter": "Speed", "op": "==", "value": true}]}])",
                  "\"Speed\" is a number parameter"},
        BadStates{"BadInitialValue", R"({"Speed": "fast"})", kIdle, "null",
                  "\"Speed\" must start as true, false or a number"},
        BadStates{"InitialBeyondAFloat", R"({"Speed": 1e308})", kIdle, "null",
                  "\"Speed\" must start as true, false or a number within a float's range"},
        BadStates{"AfterBeyondAFloat", "null", kIdle,
                  R"([{"from": "Idle", "to": "Idle", "after": 1e39}])",
                  "\"after\" must be a number of seconds from 0 within a float's range"},
        BadStates{"ValueBeyondAFloat", "null", kIdle,
                  R"([{"from": "Idle", "to": "Idle", "conditions":
                      [{"parameter": "Speed", "op": ">", "value": -1e308}]}])",
                  "condition #0: \"value\" -1e+308 is beyond a float's range"}),
    [](const ::testing::TestParamInfo<BadStates>& info) { return info.param.what; });

// In a scene file the same faults are errors when the file is read, naming file and object.
TEST(AnimatorScene, ABadGraphIsAnErrorWhenTheSceneIsRead) {
  RidingWorld t;
  // Puts the fields into a scene with one object, which has a BlendIdle beside its Animator, and
  // gives back the error text or "accepted". Both returns build a std::string, as a lambda without
  // a stated return type needs them to agree.
  const auto refusal = [&](const std::string& fields) {
    try {
      parse_scene(R"({"objects": [{"id": "pony", "components": [{"type": "BlendIdle"},
                    {"type": "Animator", "fields": )" +
                      fields + "}]}]}",
                  "t", "t.json", t.world.types());
    } catch (const SceneError& error) {
      return std::string(error.what());
    }
    return std::string("accepted");
  };
  // Compared whole, not by a part, so the file, the object, the component and the fault must all
  // be named in this order. The object has no name, only an id, and the message uses that.
  EXPECT_EQ(refusal(R"({"states": [{"name": "Idle"}],
                        "transitions": [{"from": "Idle", "to": "Gallop"}]})"),
            "t.json: object \"pony\", component Animator: transition #0: \"to\" names no state: "
            "\"Gallop\"");
  EXPECT_EQ(refusal(R"({"states": [{"name": "Idle", "hooks": ["Rein"]}]})"),
            "t.json: object \"pony\", component Animator: state \"Idle\": hook \"Rein\" has no "
            "component on the animator's object");
  // The counterpart to the refusal above: the same graph with a hook the object does have is read
  // without error, which shows that the surrounding scene is not what was refused.
  EXPECT_EQ(refusal(R"({"states": [{"name": "Idle", "hooks": ["BlendIdle"]}]})"), "accepted");
}

}  // namespace
}  // namespace velmaro::testing
