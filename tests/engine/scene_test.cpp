#include <gtest/gtest.h>

#include "platform/engine/shape.h"
#include "tests/engine/test_world.h"

namespace velmaro::testing {
namespace {

const std::filesystem::path kScenes =
    std::filesystem::path(VELMARO_SOURCE_DIR) / "tests/engine/scenes";

struct SceneFixture : ::testing::Test {
  TestWorld t;
  SceneFixture() { t.world.scenes().set_root(kScenes); }
  Scenes& scenes() { return t.world.scenes(); }
};

TEST_F(SceneFixture, LoadsObjectsWithHierarchyFieldsAndReferences) {
  ASSERT_TRUE(scenes().load_now("Home"));
  EXPECT_EQ(scenes().active_name(), "Home");
  Object* lamp = t.world.find_object("Lamp");
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->parent()->name(), "Room");
  EXPECT_EQ(lamp->position(), vec3(1, 3, 3));
  EXPECT_FALSE(lamp->active());
  EXPECT_EQ(t.world.find_object("Room")->tag(), "Target");
  EXPECT_EQ(t.world.find_object("Room")->layer(), 3);
  EXPECT_EQ(t.world.find_object("Label")->get<UiText>().text, "hello");
  EXPECT_EQ(t.journal, (std::vector<std::string>{"keeper:create"}));
  t.frames(1);
  EXPECT_TRUE(t.world.find_object("Button")->get<UiButton>().press());
  EXPECT_EQ(t.journal.back(), "keeper:Echo hi");
}

TEST_F(SceneFixture, SubFolderScenesKeepShapes) {
  ASSERT_TRUE(scenes().load_now("Sub/Street"));
  const Object& car = *t.world.find_object("Car");
  ASSERT_NE(car.shape(), nullptr);
  EXPECT_EQ(car.shape()->colliders[0].size, vec3(2, 1, 4));
  EXPECT_EQ(car.shape()->body->kind, BodyKind::dynamic);
  EXPECT_FALSE(car.shape()->body->gravity);
  EXPECT_NEAR(car.euler_angles().y, 30.0f, 1e-4f);
}

TEST_F(SceneFixture, ReplacingKeepsSurvivorsOnly) {
  ASSERT_TRUE(scenes().load_now("Home"));
  t.world.find_object("Keeper")->keep_across_loads();
  scenes().load("Sub/Street");
  EXPECT_NE(t.world.find_object("Room"), nullptr);  // not before the frame ends
  t.frames(1);
  EXPECT_EQ(t.world.find_object("Room"), nullptr);
  EXPECT_NE(t.world.find_object("Keeper"), nullptr);
  EXPECT_NE(t.world.find_object("Car"), nullptr);
  EXPECT_EQ(scenes().loaded_names(), (std::vector<std::string>{"Sub/Street"}));
}

TEST_F(SceneFixture, BackgroundLoadsCompleteAtTheEndOfTheNextFrame) {
  ASSERT_TRUE(scenes().load_now("Home"));
  std::shared_ptr<SceneOperation> load;
  t.world.find_object("Keeper")->get<Recorder>().on_frame_do = [&](Recorder&) {
    if (!load) load = scenes().load_in_background("Sub/Street", true);
  };
  t.frames(1);
  ASSERT_TRUE(load);
  EXPECT_FALSE(load->done());
  EXPECT_EQ(load->progress(), 0.0f);
  t.frames(1);
  EXPECT_TRUE(load->done());
  EXPECT_EQ(load->progress(), 1.0f);
  EXPECT_EQ(scenes().loaded_names(), (std::vector<std::string>{"Home", "Sub/Street"}));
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
  auto failed = scenes().load_in_background("../engine/scenes/Home", false);
  scenes().load("Sub/Missing");
  t.frames(2);
  EXPECT_TRUE(failed->failed());
  EXPECT_EQ(scenes().loaded_names(), (std::vector<std::string>{"Home"}));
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
  const Case cases[] = {
      {R"({"objects": [)", "t.json: malformed JSON at byte 14"},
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
       "t.json: object \"a\", component Wallet: unknown component type"},
      {R"({"objects": [{"id": "a", "components": [{"type": "UiText", "fields": {"txt": "x"}}]}]})",
       "t.json: object \"a\", component UiText, field \"txt\": unknown field"},
      {R"({"objects": [{"id": "a", "components": [{"type": "UiText", "fields": {"text": 5}}]}]})",
       "t.json: object \"a\", component UiText, field \"text\": expected a string"},
      {R"({"objects": [{"id": "a", "components": [{"type": "UiButton", "fields": {"target": "z"}}]}]})",
       "t.json: object \"a\", component UiButton, field \"target\": refers to \"z\", which is not "
       "an "
       "object of this scene"},
      {R"({"objects": [{"id": "a", "colliders": [{"shape": "cone"}]}]})",
       "t.json: object \"a\", field \"colliders[0]\", field \"shape\": expected \"box\", "
       "\"sphere\" or "
       "\"capsule\", not \"cone\""},
      {R"({"objects": [{"id": "a", "body": {"kind": "floaty"}}]})",
       "t.json: object \"a\", field \"body\", field \"kind\": expected \"kinematic\" or "
       "\"dynamic\", not "
       "\"floaty\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      parse_scene(c.text, "t", "t.json", test_types());
      ADD_FAILURE() << "accepted";
    } catch (const SceneError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

class Holder : public Component {
 public:
  Ref<UiText> text;
  static void describe(TypeBuilder<Holder>& type) { type.field("text", &Holder::text); }
};

TEST(SceneFile, AComponentReferenceNeedsThatComponentOnTheObject) {
  TypeRegistry types;
  register_engine_types(types);
  types.add<Holder>("Holder");
  EXPECT_THROW(parse_scene(R"({"objects": [{"id": "a", "components": [{"type": "Holder",
                 "fields": {"text": "a"}}]}]})",
                           "t", "t.json", types),
               SceneError);
  EXPECT_NO_THROW(parse_scene(R"({"objects": [{"id": "a", "components": [{"type": "Holder",
                 "fields": {"text": "b"}}]}, {"id": "b", "components": [{"type": "UiText"}]}]})",
                              "t", "t.json", types));
}

}  // namespace
}  // namespace velmaro::testing
