/*
 * Covers scenes from file text to live objects: which text the parser accepts, the wording of its
 * refusals, and when loads and unloads take effect in a running world. The fixture tests load real
 * scene files through Scenes and step frames, because load() and the background operations act
 * only as frames run, while load_now() acts at once. The SceneFile tests mostly hand text straight
 * to parse_scene() and compare the SceneError message in full, so a change of wording there needs
 * a change here. Two helpers serve the larger tables: one wraps keys into a scene with a single
 * object, the other turns a refusal into a string.
 */
#include <gtest/gtest.h>

#include "platform/engine/shape.h"
#include "tests/engine/test_world.h"

namespace velmaro::testing {
namespace {

const std::filesystem::path kScenes =
    std::filesystem::path(VELMARO_SOURCE_DIR) / "tests/engine/scenes";

// Each test gets a new world. The member t is built before the constructor body runs, so the scene
// root is set before a test can load anything.
struct SceneFixture : ::testing::Test {
  TestWorld t;
  SceneFixture() { t.world.scenes().set_root(kScenes); }
  Scenes& scenes() { return t.world.scenes(); }
};

TEST_F(SceneFixture, LoadsObjectsWithHierarchyFieldsAndReferences) {
  ASSERT_TRUE(scenes().load_now("Home"));
  EXPECT_EQ(scenes().active_name(), "Home");
  // The lookup also finds inactive objects. Lamp is found here, though active() is false for it
  // below.
  Object* lamp = t.world.find_object("Lamp");
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->parent()->name(), "Room");
  EXPECT_EQ(lamp->position(), vec3(1, 3, 3));
  EXPECT_FALSE(lamp->active());
  EXPECT_EQ(t.world.find_object("Room")->tag(), "Target");
  EXPECT_EQ(t.world.find_object("Room")->layer(), 3);
  EXPECT_EQ(t.world.find_object("Label")->get<UiText>().text, "hello");
  // The create hook has already run when load_now() returns, with no frame in between.
  EXPECT_EQ(t.journal, (std::vector<std::string>{"keeper:create"}));
  t.frames(1);
  // Pressing the button runs the operation that the scene file bound to it, and the Recorder's
  // last journal line proves that the call arrived with its argument.
  EXPECT_TRUE(t.world.find_object("Button")->get<UiButton>().press());
  EXPECT_EQ(t.journal.back(), "keeper:Echo hi");
}

TEST_F(SceneFixture, SubFolderScenesKeepShapes) {
  // The slash in a scene name stands for a folder under the scene root.
  ASSERT_TRUE(scenes().load_now("Sub/Street"));
  const Object& car = *t.world.find_object("Car");
  ASSERT_NE(car.shape(), nullptr);
  EXPECT_EQ(car.shape()->colliders[0].size, vec3(2, 1, 4));
  EXPECT_EQ(car.shape()->body->kind, BodyKind::dynamic);
  EXPECT_FALSE(car.shape()->body->gravity);
  // The angle is compared with a tolerance because it is computed in floating point, unlike the
  // sizes above, which must match exactly.
  EXPECT_NEAR(car.euler_angles().y, 30.0f, 1e-4f);
}

TEST_F(SceneFixture, ReplacingKeepsSurvivorsOnly) {
  ASSERT_TRUE(scenes().load_now("Home"));
  t.world.find_object("Keeper")->keep_across_loads();
  // load() only files a request. Code running later in the same frame can still use the old
  // scene's objects, which go when the frame ends.
  scenes().load("Sub/Street");
  EXPECT_NE(t.world.find_object("Room"), nullptr);  // not before the frame ends
  t.frames(1);
  EXPECT_EQ(t.world.find_object("Room"), nullptr);
  EXPECT_NE(t.world.find_object("Keeper"), nullptr);
  EXPECT_NE(t.world.find_object("Car"), nullptr);
  // Keeper outlives its scene, but the scene it came from is no longer listed as loaded.
  EXPECT_EQ(scenes().loaded_names(), (std::vector<std::string>{"Sub/Street"}));
}

TEST_F(SceneFixture, BackgroundLoadsCompleteAtTheEndOfTheNextFrame) {
  ASSERT_TRUE(scenes().load_now("Home"));
  std::shared_ptr<SceneOperation> load;
  t.world.find_object("Keeper")->get<Recorder>().on_frame_do = [&](Recorder&) {
    // The handler runs in each frame, so the check on load keeps it from asking again in the
    // second.
    if (!load) load = scenes().load_in_background("Sub/Street", true);
  };
  t.frames(1);
  ASSERT_TRUE(load);
  // The request was made during this frame, so the end of this frame doesn't complete it. The end
  // of the next one does, and progress goes from 0 to 1.
  EXPECT_FALSE(load->done());
  EXPECT_EQ(load->progress(), 0.0f);
  t.frames(1);
  EXPECT_TRUE(load->done());
  EXPECT_EQ(load->progress(), 1.0f);
  EXPECT_EQ(scenes().loaded_names(), (std::vector<std::string>{"Home", "Sub/Street"}));
  // The new scene is added beside Home and doesn't become the active one.
  EXPECT_EQ(scenes().active_name(), "Home");

  auto unload = scenes().unload_in_background("Sub/Street");
  t.frames(2);
  EXPECT_TRUE(unload->done());
  EXPECT_EQ(t.world.find_object("Car"), nullptr);
  EXPECT_EQ(scenes().loaded_names(), (std::vector<std::string>{"Home"}));
}

TEST_F(SceneFixture, ABadSceneIsLoggedAndTheCurrentOnesStay) {
  ASSERT_TRUE(scenes().load_now("Home"));
  LogCapture log;
  EXPECT_FALSE(scenes().load_now("Nowhere"));
  // The three calls report failure differently: load_now() returns false, the background load
  // marks its operation as failed, and load() has no result, so the log is its only trace.
  auto failed = scenes().load_in_background("../engine/scenes/Home", false);
  scenes().load("Sub/Missing");
  t.frames(2);
  EXPECT_TRUE(failed->failed());
  EXPECT_EQ(scenes().loaded_names(), (std::vector<std::string>{"Home"}));
  // The order is part of the check. The immediate load logs first, then the deferred load(), and
  // the background request last, although it was made before that load().
  EXPECT_EQ(log.messages("error"),
            (std::vector<std::string>{
                "no scene named \"Nowhere\" (scenes/Nowhere.json cannot be read)",
                "no scene named \"Sub/Missing\" (scenes/Sub/Missing.json cannot be read)",
                "\"../engine/scenes/Home\" is not a valid scene name"}));
}

TEST(SceneFile, EachBrokenFileNamesWhatIsWrongAndWhere) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Messages go from file to object to component to field, as far as the place is known. An object
  // without an id is named by its index, as in "object #0". Byte positions count from 1: the first
  // text is 13 characters long, so its missing end is reported at byte 14.
  const Case cases[] = {
      {R"({"objects": [)", "t.json: malformed JSON at byte 14 (line 1, column 14)"},
      {R"([])", "t.json: expected an object with an \"objects\" list"},
      {R"({"objects": [{"name": "x"}]})", "t.json: object #0: needs a non-empty \"id\" string"},
      {R"({"objects": [{"id": "a"}, {"id": "a"}]})", "t.json: object \"a\": duplicate id"},
      {R"({"objects": [{"id": "a", "colour": 1}]})",
       "t.json: object \"a\": unknown key \"colour\""},
      {R"({"objects": [{"id": "a", "layer": 32}]})",
       "t.json: object \"a\", field \"layer\": expected a layer from 0 to 31"},
      {R"({"objects": [{"id": "a", "position": [1, 2]}]})",
       "t.json: object \"a\", field \"position\": expected an array of 3 numbers"},
      {R"({"objects": [{"id": "a", "parent": "b"}]})",
       "t.json: object \"a\", field \"parent\": refers to \"b\", which is not an object of this "
       "scene"},
      {R"({"objects": [{"id": "a", "parent": "b"}, {"id": "b", "parent": "a"}]})",
       "t.json: object \"a\", field \"parent\": the parent chain loops"},
      {R"({"objects": [{"id": "a", "components": [{"type": "Wallet"}]}]})",
       "t.json: object \"a\", component \"Wallet\": unknown component type"},
      {R"({"objects": [{"id": "a", "components": [{"type": "UiText", "fields": {"txt": "x"}}]}]})",
       "t.json: object \"a\", component UiText, field \"txt\": unknown field"},
      {R"({"objects": [{"id": "a", "components": [{"type": "UiText", "fields": {"text": 5}}]}]})",
       "t.json: object \"a\", component UiText, field \"text\": expected a string"},
      {R"({"objects": [{"id": "a", "components": [{"type": "UiButton", "fields": {"target": "z"}}]}]})",
       "t.json: object \"a\", component UiButton, field \"target\": refers to \"z\", which is not "
       "an "
       "object of this scene"},
      {R"({"objects": [{"id": "a", "components": [{"type": "UiText"}, {"type": "UiButton",
          "fields": {"target": "a", "component": "UiText", "operation": "Shout"}}]}]})",
       "t.json: object \"a\", component UiButton: the operation \"Shout\" is not one of UiText"},
      {R"({"objects": [{"id": "a", "components": [{"type": "UiButton",
          "fields": {"target": "a", "component": "Camera", "operation": "Shout"}}]}]})",
       "t.json: object \"a\", component UiButton: the target \"a\" has no component "
       "\"Camera\""},
      {R"({"objects": [{"id": "a", "colliders": [{"shape": "cone"}]}]})",
       "t.json: object \"a\", field \"colliders[0]\", field \"shape\": expected \"box\", "
       "\"sphere\", \"capsule\" or \"cylinder\", not \"cone\""},
      {R"({"objects": [{"id": "a", "body": {"kind": "floaty"}}]})",
       "t.json: object \"a\", field \"body\", field \"kind\": expected \"kinematic\" or "
       "\"dynamic\", not "
       "\"floaty\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      parse_scene(c.text, "t", "t.json", test_types());
      // This doesn't throw, so the loop goes on, and the trace names the text that was wrongly
      // accepted.
      ADD_FAILURE() << "accepted";
    } catch (const SceneError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

// Only SceneError becomes a string. Another exception passes through and fails the calling test,
// so a wrong kind of error can't pass for a refusal.
std::string scene_refusal(const std::string& text) {
  try {
    parse_scene(text, "t", "t.json", test_types());
  } catch (const SceneError& error) {
    return error.what();
  }
  return "accepted";
}

// The keys follow a comma, so they must not be empty. For example, "layer": 1.5 becomes
// {"objects": [{"id": "a", "layer": 1.5}]}.
std::string object_with(const std::string& keys) {
  return R"({"objects": [{"id": "a", )" + keys + "}]}";
}

// Values the physics world cannot simulate, and numbers that were silently cut or aborted
// the game, are refused when the file is read.
TEST(SceneFile, RefusesValuesThatCannotBeSimulatedOrHeld) {
  // The fields own their strings, unlike the table above, because many of these texts are put
  // together at run time and would otherwise dangle.
  struct Case {
    std::string text;
    std::string message;
  };
  // The box is added where a value is refused only because colliders depend on it. Its reach
  // counts as the full diagonal of the unit cube, the square root of 3 or about 1.73205, so a
  // scale of 1e38 gives the 1.73205e+38 in the message.
  const std::string box = R"("colliders": [{"size": [1, 1, 1]}])";
  // Numbers are checked before they are narrowed. 4294967304 is 2^32 + 8 and would turn into the
  // valid layer 8 if cut to 32 bits. 1e39 fits a double but not a float, whose largest value is
  // about 3.4e38, and 1e400 fits neither. The mass 1e-45 is above 0 even as a float, so a test for
  // a positive mass would let it through; the lower bound of 0.001 stops it.
  const Case cases[] = {
      {object_with(R"("position": [1e400, 0, 0])"),
       "t.json: the number \"1e400\" at byte 43 (line 1, column 43) is beyond the range of a "
       "double"},
      {object_with(R"("position": [0, 1e39, 0])"),
       "t.json: object \"a\", field \"position\": element 1 is beyond a float's range"},
      {object_with(R"("rotation": [0, 0, -1e39])"),
       "t.json: object \"a\", field \"rotation\": element 2 is beyond a float's range"},
      {object_with(R"("layer": 4294967304)"),
       "t.json: object \"a\", field \"layer\": expected a layer from 0 to 31"},
      {object_with(R"("layer": 1.5)"),
       "t.json: object \"a\", field \"layer\": expected a layer from 0 to 31"},
      {object_with(R"("colliders": [{"size": [1, 0, 1]}])"),
       "t.json: object \"a\", field \"colliders[0]\", field \"size\": every extent must be "
       "above 0"},
      {object_with(R"("colliders": [{"shape": "sphere", "size": [-1, 1, 1]}])"),
       "t.json: object \"a\", field \"colliders[0]\", field \"size\": the radius (x) must be "
       "above 0"},
      {object_with(R"("colliders": [{"center": [0, 0, 1e39]}])"),
       "t.json: object \"a\", field \"colliders[0]\", field \"center\": element 2 is beyond a "
       "float's range"},
      {object_with(R"("scale": [1, 0, 1], )" + box),
       "t.json: object \"a\", field \"scale\": a scale of 0 leaves the colliders of \"a\" "
       "without volume"},
      {R"({"objects": [{"id": "c", "parent": "p", "colliders": [{}]},
                       {"id": "p", "scale": [0, 0, 0]}]})",
       "t.json: object \"p\", field \"scale\": a scale of 0 leaves the colliders of \"c\" "
       "without volume"},
      {object_with(R"("scale": [1e38, 1e38, 1e38], )" + box),
       "t.json: object \"a\", field \"scale\": a scale of 1e+38 stretches too far: the "
       "colliders of \"a\" would reach 1.73205e+38 units from the origin, beyond the 1e+06 "
       "physics can simulate"},
      {R"({"objects": [{"id": "c", "parent": "p", "scale": [2, 2, 2], "colliders": [{}]},
                       {"id": "p", "parent": "q", "scale": [1, 3e3, 1]},
                       {"id": "q", "scale": [1e3, 1, 1]}]})",
       "t.json: object \"p\", field \"scale\": a scale of 3000 stretches too far: the "
       "colliders of \"c\" would reach 1.03923e+07 units from the origin, beyond the 1e+06 "
       "physics can simulate"},
      {object_with(R"("colliders": [{"size": [3e38, 1, 1]}])"),
       "t.json: object \"a\", field \"colliders[0]\": the colliders of \"a\" would reach "
       "3e+38 units from the origin, beyond the 1e+06 physics can simulate"},
      {object_with(R"("position": [0, -2e6, 0], )" + box),
       "t.json: object \"a\", field \"position\": the colliders of \"a\" would reach "
       "2e+06 units from the origin, beyond the 1e+06 physics can simulate"},
      {object_with(R"("body": {"kind": "dynamic", "mass": 0}, )" + box),
       "t.json: object \"a\", field \"body\", field \"mass\": a dynamic body's mass must be "
       "from 0.001 to 1000000000"},
      {object_with(R"("body": {"kind": "dynamic", "mass": -1}, )" + box),
       "t.json: object \"a\", field \"body\", field \"mass\": a dynamic body's mass must be "
       "from 0.001 to 1000000000"},
      {object_with(R"("body": {"kind": "dynamic", "mass": 1e-45}, )" + box),
       "t.json: object \"a\", field \"body\", field \"mass\": a dynamic body's mass must be "
       "from 0.001 to 1000000000"},
      {object_with(R"("body": {"kind": "dynamic", "mass": 1e39}, )" + box),
       "t.json: object \"a\", field \"body\", field \"mass\": expected a number within a "
       "float's range"},
      {object_with(R"("components": [{"type": "UiText", "fields": {"text": )" +
                   std::string(100'000, '[') + std::string(100'000, ']') + "}}]"),
       "t.json: nested deeper than 64 levels"},
      {object_with(R"("name": 1, "tag": ")" + std::string(10'000'000, 'x') + "\""),
       "t.json: object \"a\", field \"name\": expected a string"},
      {R"({"objects": [{"id": ")" + std::string(10'000'000, 'x') + R"(", "parent": "q"}]})",
       "t.json: object \"" + std::string(40, 'x') +
           "...\", field \"parent\": refers to \"q\", which is not an object of this scene"},
  };
  // The case with three nested scales shows how reach is bounded: the largest axis of each level
  // is multiplied, even where the axes differ. That gives 2 * 3000 * 1000 = 6e6, times 1.73205 is
  // 1.03923e+07, over the limit of 1e+06. The message blames p, which has the largest single
  // scale, and not c, which owns the collider.
  for (const auto& c : cases) {
    // Some texts are millions of characters long, so the trace shows only the beginning. Messages
    // have to do the same, which is why the case with the huge id expects 40 characters and an
    // ellipsis.
    SCOPED_TRACE(c.text.substr(0, 120));
    EXPECT_EQ(scene_refusal(c.text), c.message);
  }
  // A kinematic body's mass is not simulated, and a scale of 0 without colliders hides an
  // object harmlessly.
  EXPECT_EQ(scene_refusal(object_with(R"("body": {"mass": 0}, )" + box)), "accepted");
  EXPECT_EQ(scene_refusal(object_with(R"("scale": [0, 0, 0])")), "accepted");
  // Nothing is simulated of an object without colliders, however far or large.
  EXPECT_EQ(scene_refusal(object_with(R"("position": [3e38, 0, 0], "scale": [1e38, 1, 1])")),
            "accepted");
}

// A chain of `length` objects, each the parent of the one before (child first) or after.
std::string chain(std::size_t length, bool child_first) {
  std::string text = R"({"objects": [)";
  for (std::size_t n = 0; n < length; ++n) {
    // With length 3 and the child first, i runs 2, 1, 0, so o2 is written before its parent o1,
    // and o1 before o0.
    const std::size_t i = child_first ? length - 1 - n : n;
    if (n) text += ",";
    text += R"({"id": "o)" + std::to_string(i) + '"';
    // Object 0 is the root and gets no parent key.
    if (i) text += R"(, "parent": "o)" + std::to_string(i - 1) + '"';
    text += "}";
  }
  return text + "]}";
}

// A chain of exactly the limit is accepted, and its objects come out with parents before children,
// from o0 upwards, whichever way the file lists them.
TEST(SceneFile, LongParentChainsAreOrderedWithoutRecursionUpToTheDepthLimit) {
  for (bool child_first : {true, false}) {
    SCOPED_TRACE(child_first ? "child first" : "parent first");
    const SceneData scene =
        parse_scene(chain(kMaxHierarchyDepth, child_first), "t", "t.json", test_types());
    ASSERT_EQ(scene.objects.size(), kMaxHierarchyDepth);
    for (std::size_t i = 0; i < scene.objects.size(); ++i)
      EXPECT_EQ(scene.objects[i].id, "o" + std::to_string(i));
    // Counting o0 as the first level, o999 is the 1000th and o1000 the first one too deep. That
    // object is named in both orders, even when the file begins with o4999.
    EXPECT_EQ(scene_refusal(chain(5'000, child_first)),
              "t.json: object \"o1000\", field \"parent\": the parent chain is deeper than 1000 "
              "levels");
  }
}

TEST(SceneFile, OnlyABoundedRegularFileIsReadAsAScene) {
  const auto root = std::filesystem::path(::testing::TempDir()) / "velmaro-special-scenes";
  // Leftovers of an interrupted run would make create_symlink() throw, because the link would
  // already exist.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "Folder.json");
  // /dev/zero never ends, so reading it to the end would not finish. The refusal has to look
  // through the link at the kind of file before reading.
  std::filesystem::create_symlink("/dev/zero", root / "Zero.json");
  for (const auto& [name, message] :
       {std::pair{"Folder", "scenes/Folder.json: is a directory, not a file"},
        std::pair{"Zero", "scenes/Zero.json: is a device, not a file"}}) {
    try {
      read_scene(root, name, test_types());
      ADD_FAILURE() << name << " accepted";
    } catch (const SceneError& error) {
      EXPECT_EQ(std::string(error.what()), message);
    }
  }
  // This removes the link itself and not the device it points to.
  std::filesystem::remove_all(root);
}

class Holder : public Component {
 public:
  Ref<UiText> text;
  static void describe(TypeBuilder<Holder>& type) { type.field("text", &Holder::text); }
};

// A scene names the object, not the component, so the parser has to check that the object carries
// the type the field needs. In the first text "a" exists but has only a Holder, which is refused.
TEST(SceneFile, AComponentReferenceNeedsThatComponentOnTheObject) {
  TypeRegistry types;
  register_engine_types(types);
  types.add<Holder>("Holder");
  EXPECT_THROW(parse_scene(R"({"objects": [{"id": "a", "components": [{"type": "Holder",
                 "fields": {"text": "a"}}]}]})",
                           "t", "t.json", types),
               SceneError);
  // Here "b" has the UiText and is listed after the object that refers to it, so references may
  // point forward in the file.
  EXPECT_NO_THROW(parse_scene(R"({"objects": [{"id": "a", "components": [{"type": "Holder",
                 "fields": {"text": "b"}}]}, {"id": "b", "components": [{"type": "UiText"}]}]})",
                              "t", "t.json", types));
}

}  // namespace
}  // namespace velmaro::testing
