// The game's scene files as data: they read with the game's types and build; every game
// component type is used; references, buttons, tags and the objects components lean on are
// where the components look for them; and no return point lies inside a volume that changes
// the scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "game/game_config.h"
#include "platform/engine/log.h"
#include "platform/packages/material_catalog.h"
#include "platform/packages/mesh_kind.h"
#include "riding/fitness_station.h"
#include "save_travel/load_home_scene.h"
#include "save_travel/return_points.h"
#include "tests/scenes/scene_catalog.h"

namespace velmaro::testing {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;

// Gives failure messages a common prefix, such as City: object "door1", so a failure inside the
// nested loops can be traced to its scene file.
std::string where(const std::string& scene, const ObjectData& object) {
  return scene + ": object \"" + object.id + "\"";
}

// The id a reference field holds, or "" when it is unset.
std::string ref(const ComponentData& component, const std::string& field) {
  // A missing field, a null and a value that is not a string all come out the same, so callers
  // need no type check of their own.
  const auto value = component.fields.value(field, nlohmann::json());
  return value.is_string() ? value.get<std::string>() : std::string();
}

// Every component of `type` in the scene, with its object.
std::vector<std::pair<const ObjectData*, const ComponentData*>> components_of(
    const SceneData& scene, const std::string& type) {
  // The pointers lead into the scene, which must outlive the result. They come in the scene's
  // object order, and an object with two components of the type appears twice.
  std::vector<std::pair<const ObjectData*, const ComponentData*>> found;
  for (const auto& object : scene.objects)
    for (const auto& component : object.components)
      if (component.type->name == type) found.emplace_back(&object, &component);
  return found;
}

// Tests the object first and then climbs by parent id. A parent id that matches no object ends the
// walk just as a root does, so the chain is expected to end somewhere.
bool has_ancestor_or_self(const SceneData& scene, const ObjectData& object,
                          const std::function<bool(const ObjectData&)>& test) {
  for (const ObjectData* o = &object; o; o = o->parent ? find_object(scene, *o->parent) : nullptr)
    if (test(*o)) return true;
  return false;
}

// One trigger collider is enough, even when solid colliders sit beside it; an object without a
// shape has none.
bool has_trigger(const ObjectData& object) {
  if (!object.shape) return false;
  for (const auto& collider : object.shape->colliders)
    if (collider.trigger) return true;
  return false;
}

TEST(SceneFiles, EverySceneReadsWithTheGameTypesAndBuildsInAWorld) {
  // Works from the file names and not from all_scenes(), which silently drops scenes that fail to
  // read; this test is where those failures show.
  const auto names = scene_names();
  // Names are paths relative to the scene root without the extension, so moving or renaming one of
  // these files fails here before a load by name does.
  for (const char* loaded_by_name :
       {"ToMenu", "City", "ToHome1", "ToHorse1", "ToGallery1", "ToFitness1", "LoadingBars/scene1",
        "LoadingBars/scene2", "LoadingBars/scene3"})
    EXPECT_THAT(names, Contains(loaded_by_name));
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    SceneData data;
    try {
      data = read_scene(kSceneRoot, name, game_registry());
    } catch (const SceneError& error) {
      // Recording the failure and moving on lets one run report each unreadable scene instead of
      // only the first.
      ADD_FAILURE() << error.what();
      continue;
    }
    // The capture starts before the world is built, so errors logged during the build are caught.
    // Each scene gets a new world, which keeps earlier scenes out of the count below.
    LogCapture log;
    BuiltScenes built("scene-build");
    built.game.world().scenes().add_scene(data);
    EXPECT_THAT(log.messages("error"), IsEmpty());
    // Equal counts mean the build neither dropped nor added objects; this relies on the new world
    // holding none of its own.
    EXPECT_EQ(built.objects().size(), data.objects.size());
  }
}

TEST(SceneFiles, EveryComponentTypeOfTheGameAppearsInAScene) {
  // Starts from the full set of types and strikes out those met in a scene; what remains is
  // unused. A type found only in a scene that fails to read is reported here as well.
  std::set<std::string> unused = game_component_types();
  // With an empty set the final check would pass without having tested anything.
  ASSERT_FALSE(unused.empty());
  for (const auto& [name, scene] : all_scenes())
    for (const auto& object : scene.objects)
      for (const auto& component : object.components) unused.erase(component.type->name);
  EXPECT_THAT(unused, IsEmpty());
}

// Reference fields a scene may leave unset: the package fills them, or only some objects
// need them.
const std::set<std::pair<std::string, std::string>> kUnsetAllowed{
    {"HorseController", "rider_animator"},  // set by the horse while someone rides
    {"TrafficManager", "player"},           // pointed at the follow camera when it starts
    {"Animator", "left_hand"},              // hands only on humanoids; the rider is checked below
    {"Animator", "right_hand"},
    {"Vehicle", "drawn_wheels"},  // posed only under vehicles on raycast wheels
};

TEST(SceneFiles, EveryReferenceFieldNamesAnObject) {
  for (const auto& [name, scene] : all_scenes())
    for (const auto& object : scene.objects)
      for (const auto& component : object.components)
        for (const FieldInfo& field : component.type->fields) {
          // Reference fields are recognised by the text of their type, which covers both single
          // references and lists of them.
          if (field.type.find("reference") == std::string::npos) continue;
          // The exception is for a component and field together: "player" may be unset on
          // TrafficManager but not on FitnessRun.
          if (kUnsetAllowed.count({component.type->name, field.name})) continue;
          const auto value = component.fields.value(field.name, nlohmann::json());
          const std::string at =
              where(name, object) + ", " + component.type->name + "." + field.name;
          if (field.type.rfind("list of", 0) == 0) {
            // A missing field reads as null, which fails here and then gives the loop below
            // nothing to visit. Nulls inside a list are reported one by one.
            EXPECT_TRUE(value.is_array() && !value.empty()) << at << " is an empty list";
            for (const auto& item : value) EXPECT_TRUE(item.is_string()) << at << " holds a null";
          } else {
            EXPECT_TRUE(value.is_string()) << at << " is not set";
          }
        }
}

TEST(SceneFiles, EveryButtonCallsAnOperationItsTargetHas) {
  // Follows each button from target object to component to operation. Each step uses the result of
  // the one before, hence the ASSERTs; the first broken link ends the whole test.
  for (const auto& [name, scene] : all_scenes())
    for (const auto& [object, button] : components_of(scene, "UiButton")) {
      const std::string at = where(name, *object) + ", button";
      const ObjectData* target = find_object(scene, ref(*button, "target"));
      ASSERT_NE(target, nullptr) << at << " has no target";
      const std::string type = button->fields.value("component", "");
      const ComponentData* bound = find_component(*target, type);
      ASSERT_NE(bound, nullptr) << at << ": \"" << target->id << "\" has no component " << type;
      const std::string operation = button->fields.value("operation", "");
      const OperationInfo* op = bound->type->find_operation(operation);
      ASSERT_NE(op, nullptr) << at << ": " << type << " has no operation " << operation;
      const auto argument = button->fields.value("argument", nlohmann::json());
      // Checked in both directions: an operation that takes an argument needs a string, and one
      // that takes none must not be given a string.
      EXPECT_EQ(op->takes_argument, argument.is_string())
          << at << ": " << type << "." << operation
          << (op->takes_argument ? " needs an argument" : " takes no argument");
    }
}

// The operations the button with `id` calls: (target id, component, operation).
std::set<std::tuple<std::string, std::string, std::string>> calls_of(const SceneData& scene,
                                                                     const std::string& id) {
  // Stays empty when the id is unknown or the object has no button, so a caller's membership test
  // simply fails. Several UiButtons on one object each add an entry.
  std::set<std::tuple<std::string, std::string, std::string>> calls;
  if (const ObjectData* object = find_object(scene, id))
    for (const auto& component : object->components)
      if (component.type->name == "UiButton")
        calls.emplace(ref(component, "target"), component.fields.value("component", ""),
                      component.fields.value("operation", ""));
  return calls;
}

TEST(SceneFiles, TheMenuHasAButtonForEachOfItsOperations) {
  const SceneData& menu = all_scenes().at("ToMenu");
  // Gathers what the buttons call, then checks from the operations' side. Registering a new
  // operation on MenuScript or ApplicationManager therefore fails this test until a menu button
  // calls it.
  std::set<std::pair<std::string, std::string>> bound;
  for (const auto& [object, button] : components_of(menu, "UiButton"))
    bound.emplace(button->fields.value("component", ""), button->fields.value("operation", ""));
  for (const char* type : {"MenuScript", "ApplicationManager"}) {
    const TypeInfo* info = game_registry().find(type);
    ASSERT_NE(info, nullptr);
    for (const OperationInfo& op : info->operations)
      EXPECT_TRUE(bound.count({type, op.name}))
          << "no menu button calls " << type << "." << op.name;
  }
  EXPECT_TRUE(bound.count({"Go", "GoTo"})) << "no menu button leads to the loading pages";
}

// Buttons that a component shows and hides must call that component's own operations.
struct ShownButton {
  const char* type;
  // Names the reference field that holds the button's id.
  const char* field;
  const char* calls_type;  // on the same object
  const char* operation;
};
// The type that shows the button and the type it calls are usually the same; HorseControl differs,
// since its "sit" button calls mount on the HorseController of the same object.
const ShownButton kShownButtons[] = {
    {"buyMoto", "BuyButton", "buyMoto", "Buy"},
    {"buyRetro1", "BuyButton", "buyRetro1", "Buy"},
    {"buyRetro2", "BuyButton", "buyRetro2", "Buy"},
    {"FitnessRun", "button1", "FitnessRun", "run"},
    {"FitnessRun", "button2", "FitnessRun", "stop"},
    {"FitnessWalk", "button1", "FitnessWalk", "walk"},
    {"FitnessWalk", "button2", "FitnessWalk", "stop"},
    {"HorseControl", "sit", "HorseController", "mount"},
};

TEST(SceneFiles, ButtonsAComponentShowsCallThatComponent) {
  for (const auto& [name, scene] : all_scenes())
    for (const ShownButton& shown : kShownButtons)
      for (const auto& [object, component] : components_of(scene, shown.type)) {
        // The target id is part of the comparison, so a button wired to the same component type on
        // another object fails even though its component and operation match.
        const auto calls = calls_of(scene, ref(*component, shown.field));
        EXPECT_TRUE(calls.count({object->id, shown.calls_type, shown.operation}))
            << where(name, *object) << ": " << shown.type << "." << shown.field << " does not call "
            << shown.calls_type << "." << shown.operation;
      }
}

TEST(SceneFiles, ThePauseScreenOffersItsFourButtonsOnThePauseCanvas) {
  for (const auto& [name, scene] : all_scenes())
    for (const auto& [pause, component] : components_of(scene, "PauseScript")) {
      const std::string canvas = ref(*component, "canvas_pause");
      std::set<std::string> offered;
      // A button counts only if it targets this very pause object and also lies on or under its
      // pause canvas. One that calls the right operation from another canvas is not offered while
      // paused.
      for (const auto& [object, button] : components_of(scene, "UiButton"))
        if (ref(*button, "target") == pause->id &&
            has_ancestor_or_self(scene, *object,
                                 [&](const ObjectData& o) { return o.id == canvas; }))
          offered.insert(button->fields.value("operation", ""));
      // Only these four are required; further buttons on the canvas do not fail the test.
      for (const char* operation : {"Continue", "Menu", "NewGame", "Ads"})
        EXPECT_TRUE(offered.count(operation)) << name << ": the pause canvas has no " << operation;
    }
}

TEST(SceneFiles, EverySceneNameInTheScenesIsAScene) {
  // Taken from the files and not from all_scenes(), so a link to a scene that exists but does not
  // read is not reported a second time here.
  const auto names = scene_names();
  const std::set<std::string> known(names.begin(), names.end());
  struct NameField {
    const char* type;
    const char* field;
  };
  for (const auto& [name, scene] : all_scenes()) {
    // These four fields carry scene names as plain text, so reading the scene as data cannot tell
    // a misspelt name from a good one; only this lookup does.
    for (const NameField& f :
         {NameField{"LoadHomeScene", "level"}, NameField{"LoadCity", "scene"},
          NameField{"AdditiveLoad", "OpenScene"}, NameField{"scene2", "levelName"}})
      for (const auto& [object, component] : components_of(scene, f.type))
        EXPECT_TRUE(known.count(component->fields.value(f.field, "")))
            << where(name, *object) << ": " << f.type << "." << f.field << " names no scene";
    // Holds each button bound to Go to this rule whatever its operation, so a Go operation whose
    // argument is not a scene name would need an exception here.
    for (const auto& [object, button] : components_of(scene, "UiButton"))
      if (button->fields.value("component", "") == "Go") {
        EXPECT_TRUE(known.count(button->fields.value("argument", "")))
            << where(name, *object) << ": GoTo names no scene";
      }
  }
}

// What a component needs on its own object: other components, a trigger volume, a rigid body.
struct Needs {
  const char* type;
  // Component types that must sit on the same object; having them on a parent or child does not
  // count.
  std::vector<const char*> beside;
  bool trigger = false;
  bool body = false;
};
// Fields left out of a row keep their false defaults. The third value is the trigger and the
// fourth the body, so ColCalculate writes false first to ask for a body alone.
const Needs kNeeds[] = {
    {"MoneySave", {"AudioSource"}},
    {"buyMoto", {}, true},
    {"buyRetro1", {}, true},
    {"buyRetro2", {}, true},
    {"LoadHomeScene", {}, true},
    {"LoadCity", {}, true},
    {"AdditiveLoad", {}, true},
    {"HorseControl", {}, true},
    {"FitnessRun", {}, true},
    {"FitnessWalk", {}, true},
    {"AnimatorON", {"Animator"}, true},
    {"ArrivalPlacement", {"FollowCamera"}},
    {"ChangeCamera", {"FollowCamera"}},
    {"CamFar", {"Camera"}},
    {"TrafficTier", {"TrafficManager"}},
    {"IKStrides", {"HorseController", "Animator"}},
    {"BlendIdle", {"Animator"}},
    {"RootMotionOff", {"Animator"}},
    {"ColCalculate", {"Vehicle"}, false, true},
    {"Scroll", {"Renderer"}},
    {"Particle_play", {"ParticleSystem"}},
};

TEST(SceneFiles, ComponentsFindWhatTheyNeedOnTheirObject) {
  for (const auto& [name, scene] : all_scenes())
    for (const Needs& needs : kNeeds)
      for (const auto& [object, component] : components_of(scene, needs.type)) {
        // These checks are EXPECTs, so an object lacking several things reports all of them in one
        // run.
        for (const char* other : needs.beside)
          EXPECT_NE(find_component(*object, other), nullptr)
              << where(name, *object) << ": " << needs.type << " needs " << other << " beside it";
        if (needs.trigger) {
          EXPECT_TRUE(has_trigger(*object))
              << where(name, *object) << ": " << needs.type << " needs a trigger volume";
        }
        if (needs.body) {
          EXPECT_TRUE(object->shape && object->shape->body)
              << where(name, *object) << ": " << needs.type << " needs a rigid body";
        }
      }
}

TEST(SceneFiles, StateHooksAreListedByTheStatesOfTheirAnimator) {
  for (const auto& [name, scene] : all_scenes())
    for (const char* hook : {"BlendIdle", "RootMotionOff"})
      for (const auto& [object, component] : components_of(scene, hook)) {
        const ComponentData* animator = find_component(*object, "Animator");
        ASSERT_NE(animator, nullptr);
        // One state that lists the hook is enough. States without a "hooks" entry count as having
        // an empty list, and an animator without states leaves this false.
        bool listed = false;
        for (const auto& state : animator->fields.value("states", nlohmann::json::array()))
          for (const auto& listed_hook : state.value("hooks", nlohmann::json::array()))
            listed = listed || listed_hook == hook;
        EXPECT_TRUE(listed) << where(name, *object) << ": no state of the animator runs " << hook;
      }
}

TEST(SceneFiles, TheCharacterAndTheBodyCarryTheTagsTheComponentsTestFor) {
  for (const auto& [name, scene] : all_scenes()) {
    // Scenes without an on-foot character are skipped, since the checks below all start from that
    // character.
    const auto controls = components_of(scene, "UserControl");
    if (controls.empty()) continue;
    SCOPED_TRACE(name);
    ASSERT_EQ(controls.size(), 1u) << "one on-foot character";
    const ObjectData& character = *controls[0].first;
    // Shops, treadmills and the mount prompt look for "Player"; its collider must sit on a
    // rigid body (its own or an ancestor's) for static volumes to see it.
    EXPECT_EQ(character.tag, "Player");
    EXPECT_NE(find_component(character, "Animator"), nullptr);
    EXPECT_TRUE(character.shape && !character.shape->colliders.empty());
    EXPECT_TRUE(has_ancestor_or_self(scene, character,
                                     [](const ObjectData& o) { return o.shape && o.shape->body; }));

    std::vector<const ObjectData*> tagged;
    for (const auto& object : scene.objects)
      if (object.tag == "Target") tagged.push_back(&object);
    // Must be exactly one, because the doors, zones and cameras below are all compared with this
    // object's id.
    ASSERT_EQ(tagged.size(), 1u) << "one body tagged \"Target\"";
    const ObjectData& body = *tagged[0];
    ASSERT_TRUE(body.shape && body.shape->body) << "the body needs a rigid body";
    EXPECT_EQ(body.shape->body->kind, BodyKind::kinematic);
    EXPECT_FALSE(body.shape->colliders.empty());

    // The doors know the body by identity, the zones by its tag.
    for (const char* door : {"LoadHomeScene", "LoadCity"})
      for (const auto& [object, component] : components_of(scene, door))
        EXPECT_EQ(ref(*component, "tuft"), body.id) << where(name, *object);
    for (const auto& [object, component] : components_of(scene, "AdditiveLoad"))
      EXPECT_EQ(ref(*component, "Target"), body.id) << where(name, *object);

    // The arrival placement moves the camera's target: the body, or what carries the body at
    // its own origin, so that the body lands exactly on the return point.
    for (const auto& [camera, follow] : components_of(scene, "FollowCamera")) {
      // Climbs from the body towards the camera's target. With the body at (0, 0, 0) under a rig
      // that is the target, the first pass goes on and the second finds the rig.
      bool carried = false;
      for (const ObjectData* o = &body; o && !carried;
           o = o->parent ? find_object(scene, *o->parent) : nullptr) {
        // Comparing ids before looking at the offset means the target itself may stand anywhere;
        // only the links between it and the body must be at zero position and rotation.
        carried = o->id == ref(*follow, "target");
        if (o->position != vec3(0.0f) || o->rotation != vec3(0.0f)) break;
      }
      EXPECT_TRUE(carried) << where(name, *camera)
                           << ": the camera's target does not carry the body at its origin";
    }

    struct CharacterField {
      const char* type;
      const char* field;
    };
    // These fields must hold the on-foot character, the object with UserControl, and not the body
    // tagged "Target" that the doors compare with.
    for (const auto& f :
         {CharacterField{"ChangeCamera", "Player"}, CharacterField{"FitnessRun", "player"},
          CharacterField{"FitnessWalk", "player"}, CharacterField{"HorseController", "rider"}})
      for (const auto& [object, component] : components_of(scene, f.type))
        EXPECT_EQ(ref(*component, f.field), character.id) << where(name, *object) << f.field;

    // The rider's hands: the strides follow the middle of each hand and its first child.
    if (!components_of(scene, "HorseController").empty()) {
      const ComponentData* animator = find_component(character, "Animator");
      for (const char* hand : {"left_hand", "right_hand"}) {
        const ObjectData* bone = find_object(scene, ref(*animator, hand));
        ASSERT_NE(bone, nullptr) << "the rider has no " << hand;
        // Looks for a child by scanning for an object whose parent is the bone; objects without a
        // parent never match.
        EXPECT_TRUE(std::any_of(scene.objects.begin(), scene.objects.end(),
                                [&](const ObjectData& o) { return o.parent == bone->id; }))
            << hand << " has no finger bone";
      }
    }
  }
}

TEST(SceneFiles, MoneyGoesToTheWalletAndPurchasesSoundFromAnAudioSource) {
  for (const auto& [name, scene] : all_scenes())
    for (const auto& object : scene.objects)
      for (const auto& component : object.components) {
        const std::string& type = component.type->name;
        // Types are picked by name prefix, and case matters: "money" does not match MoneySave, the
        // wallet itself. A new type with either prefix is covered at once and then needs an "obj"
        // reference.
        const bool pickup = type.rfind("money", 0) == 0;
        const bool shop = type.rfind("buy", 0) == 0;
        if (!pickup && !shop) continue;
        const ObjectData* wallet = find_object(scene, ref(component, "obj"));
        ASSERT_NE(wallet, nullptr) << where(name, object);
        EXPECT_NE(find_component(*wallet, "MoneySave"), nullptr) << where(name, object);
        EXPECT_NE(find_component(*wallet, "AudioSource"), nullptr) << where(name, object);
        // A shop has a second reference, "Audio", for its own sound source; pickups are not asked
        // for one.
        if (shop) {
          const ObjectData* audio = find_object(scene, ref(component, "Audio"));
          ASSERT_NE(audio, nullptr) << where(name, object);
          EXPECT_NE(find_component(*audio, "AudioSource"), nullptr) << where(name, object);
        }
      }
}

// An object counts as stored when it or any ancestor is inactive. An id that matches no object
// gives false, so an unset reference fails the checks that use this.
bool stored(const SceneData& scene, const std::string& id) {
  const ObjectData* object = find_object(scene, id);
  return object &&
         has_ancestor_or_self(scene, *object, [](const ObjectData& o) { return !o.active; });
}

TEST(SceneFiles, TemplatesAreStoredAndEachRespawnerHasItsOwn) {
  for (const auto& [name, scene] : all_scenes()) {
    std::map<std::string, std::string> template_of;  // template id -> respawner id
    for (const auto& [object, respawner] : components_of(scene, "MotoDest")) {
      const std::string at = where(name, *object);
      const std::string root = ref(*respawner, "myRoot");
      // A removal moves the template to where the actor was: it is one actor's, not shared.
      EXPECT_TRUE(template_of.emplace(root, object->id).second)
          << at << " shares its template with " << template_of[root];
      EXPECT_TRUE(stored(scene, root)) << at << ": the template is a live object";
      // Covers the template's root and everything below it, since a respawner on any part would be
      // copied with each clone.
      for (const auto& other : scene.objects)
        if (has_ancestor_or_self(scene, other, [&](const ObjectData& o) { return o.id == root; })) {
          EXPECT_EQ(find_component(other, "MotoDest"), nullptr)
              << at << ": a clone of the template would respawn again";
        }
      // At least one of the two flags must be set; a missing flag counts as false.
      EXPECT_TRUE(respawner->fields.value("human", false) ||
                  respawner->fields.value("vehicle", false))
          << at << " counts as neither a person nor a vehicle";
    }
    for (const auto& [object, manager] : components_of(scene, "TrafficManager"))
      for (const char* list : {"vehicle_prototypes", "people_prototypes"})
        for (const auto& prototype : manager->fields.value(list, nlohmann::json::array()))
          EXPECT_TRUE(stored(scene, prototype.get<std::string>()))
              << where(name, *object) << ": " << list << " holds a live object";
    // The spark is held to the same rule as the templates: it, or something above it, must be
    // inactive in the scene file.
    for (const auto& [object, sparks] : components_of(scene, "ColCalculate"))
      EXPECT_TRUE(stored(scene, ref(*sparks, "spark"))) << where(name, *object);
  }
}

TEST(SceneFiles, EveryPlayableSceneHasAMainCameraAlsoWhilePaused) {
  // A banner may load in any scene, and the aspect-ratio selector then measures the screen by
  // the main camera.
  const auto is_main = [](const ObjectData& o) {
    // A camera that leaves "main" out is not a main camera.
    const ComponentData* camera = find_component(o, "Camera");
    return camera && camera->fields.value("main", false);
  };
  for (const auto& [name, scene] : all_scenes()) {
    // Streamed chunks need no camera of their own because they are loaded beside the city, which
    // has to pass this check itself.
    if (kStreamedChunks.count(name)) continue;
    EXPECT_TRUE(std::any_of(scene.objects.begin(), scene.objects.end(),
                            [&](const ObjectData& o) {
                              // An inactive ancestor switches the camera off too, so the whole
                              // chain above it must be active.
                              return is_main(o) &&
                                     !has_ancestor_or_self(
                                         scene, o, [](const ObjectData& a) { return !a.active; });
                            }))
        << name << " has no active main camera";
    for (const auto& [object, pause] : components_of(scene, "PauseScript")) {
      // The pause camera needs the main flag but may be inactive in the file, unlike the scene's
      // own camera above.
      const ObjectData* camera = find_object(scene, ref(*pause, "camera_pause"));
      ASSERT_NE(camera, nullptr);
      EXPECT_TRUE(is_main(*camera)) << name << ": the pause camera is not a main camera";
    }
  }
}

// The objects the menu keeps across loads: the long-lived components' objects and their
// children.
std::vector<const ObjectData*> kept_objects(const SceneData& menu) {
  // Looks at each object's ancestors, so a child of a kept object is kept with it, while a sibling
  // or parent of that object is not.
  std::vector<const ObjectData*> kept;
  for (const auto& object : menu.objects)
    if (has_ancestor_or_self(menu, object, [](const ObjectData& o) {
          return find_component(o, "Ad") || find_component(o, "Aspect_ratio") ||
                 find_component(o, "SaveSystem");
        }))
      kept.push_back(&object);
  return kept;
}

TEST(SceneFiles, NamesAreUniqueAmongTheScenesLoadedTogether) {
  // The script's move and press commands find objects by name.
  const auto& scenes = all_scenes();
  // The menu alone; every other scene beside what the menu keeps, the city with its chunks.
  std::vector<std::vector<std::string>> together{{"ToMenu"}};
  // Builds one group per set of scenes in the world at once: {ToMenu}, {City, CityNorth,
  // CitySouth}, {ToHome1} and so on. The same name may recur in different groups.
  for (const auto& [name, scene] : scenes) {
    if (name == "ToMenu" || kStreamedChunks.count(name)) continue;
    together.push_back({name});
    if (name == "City")
      together.back().insert(together.back().end(), kStreamedChunks.begin(), kStreamedChunks.end());
  }
  for (const auto& group : together) {
    std::map<std::string, std::string> seen;  // name -> scene
    const auto note = [&](const std::string& scene, const ObjectData& object) {
      // The first holder of a name stays in the map, so the message names both places. Two objects
      // with one name in the same scene fail as well, with that scene named twice.
      const auto [it, fresh] = seen.emplace(object.name, scene);
      EXPECT_TRUE(fresh) << "\"" << object.name << "\" is in " << it->second << " and " << scene;
    };
    // The menu's own group skips the kept objects because they are already among its scene
    // objects; noting them twice would make each one clash with itself.
    for (const ObjectData* object : kept_objects(scenes.at("ToMenu")))
      if (group.front() != "ToMenu") note("ToMenu (kept)", *object);
    for (const auto& name : group)
      for (const auto& object : scenes.at(name).objects) note(name, object);
  }
}

// A body standing this close to a volume would touch it: more than the character's and the
// body's radius.
constexpr float kClearance = 1.0f;

std::vector<std::pair<const Object*, const ColliderData*>> trigger_volumes(
    const BuiltScenes& built) {
  // The pointers lead into the built world and hold only while it lives unchanged. Inactive
  // objects and solid colliders are left out.
  std::vector<std::pair<const Object*, const ColliderData*>> volumes;
  for (const Object* object : built.objects())
    if (object->active() && object->shape())
      for (const auto& collider : object->shape()->colliders)
        if (collider.trigger) volumes.emplace_back(object, &collider);
  return volumes;
}

// Throws instead of returning null, so callers can use the reference at once. It returns the first
// match, which is unambiguous because names are unique among scenes loaded together.
const Object& named(const BuiltScenes& built, const std::string& name) {
  for (const Object* object : built.objects())
    if (object->name() == name) return *object;
  throw std::runtime_error("no object named " + name);
}

TEST(SceneFiles, ReturnPointsAndTheStartLieClearOfEveryVolume) {
  BuiltScenes city("scene-volumes");
  city.add("City");
  // The chunks stand in the world along with the city, so a volume in one of them can also cover a
  // return point.
  for (const auto& chunk : kStreamedChunks) city.add(chunk);

  struct Spot {
    std::string what;
    vec3 point;
  };
  std::vector<Spot> spots;
  std::set<std::string> levels;
  for (const Object* object : city.objects())
    if (const auto* door = object->find<LoadHomeScene>()) {
      // The return point is looked up by the level the door leads to, so a door whose level has no
      // point stops the test before the value is read.
      const auto point = door_return_point(door->level);
      ASSERT_TRUE(point) << object->name() << ": \"" << door->level << "\" has no return point";
      EXPECT_TRUE(levels.insert(door->level).second) << "two doors into " << door->level;
      // The player comes out in front of the door that was taken.
      float nearest = 1e9f;
      // Takes the smallest distance over all the door's colliders. The large starting value makes
      // a door without colliders fail the limit below.
      for (const auto& collider : object->shape()->colliders)
        nearest = std::min(nearest, distance_outside(*object, collider, *point));
      // With the clearance check further down, this keeps a return point in a band: under 10 units
      // from its door, but at least 1 outside the door's active trigger volumes.
      EXPECT_LT(nearest, 10.0f) << object->name() << " is far from its return point";
      spots.push_back({door->level + " return point", *point});
      // A later Load of the save file puts the point this far aside.
      spots.push_back(
          {door->level + " return point after a Load", *point + vec3(kReturnOffsetX, 0.0f, 0.0f)});
    }
  // Together with the duplicate check above, this means exactly one door for each of the four
  // interiors.
  EXPECT_EQ(levels, (std::set<std::string>{"ToHome1", "ToHorse1", "ToGallery1", "ToFitness1"}));
  spots.push_back({"the start", named(city, "PlayerBody").position()});

  // Four doors give two spots each, and the start makes nine; each is measured against every
  // active volume of the city and its chunks, the doors' own included.
  for (const auto& spot : spots)
    for (const auto& [object, collider] : trigger_volumes(city))
      EXPECT_GE(distance_outside(*object, *collider, spot.point), kClearance)
          << spot.what << " lies in or at the edge of " << object->name();
}

TEST(SceneFiles, InteriorsStartClearOfTheirVolumesAndTheTreadmillSpotsAreOnTheTreadmills) {
  for (const char* interior : {"ToHome1", "ToHorse1", "ToGallery1", "ToFitness1"}) {
    SCOPED_TRACE(interior);
    // Each interior gets its own world, so volumes of one cannot lie over the start of another and
    // "PlayerBody" means the right object.
    BuiltScenes built(std::string("scene-interior"));
    built.add(interior);
    const vec3 start = named(built, "PlayerBody").position();
    for (const auto& [object, collider] : trigger_volumes(built))
      EXPECT_GE(distance_outside(*object, *collider, start), kClearance)
          << "the start lies in " << object->name();
  }

  BuiltScenes gym("scene-gym");
  gym.add("ToFitness1");
  const Object& exit = named(gym, "ExitDoor");
  struct Station {
    const char* name;
    vec3 spot;
  };
  // The spots are constants in the code while the treadmills are placed in the scene file, so
  // moving either one without the other fails here.
  for (const Station& station :
       {Station{"RunTreadmill", RunExercise::spot}, Station{"WalkTreadmill", WalkExercise::spot}}) {
    const Object& treadmill = named(gym, station.name);
    ASSERT_TRUE(treadmill.shape());
    // Distance 0 means inside or on the surface. Only the first collider is measured, so that must
    // be the one that covers the standing spot.
    EXPECT_FLOAT_EQ(distance_outside(treadmill, treadmill.shape()->colliders.front(), station.spot),
                    0.0f)
        << station.name << ": the spot is off the treadmill";
    // Someone placed on a treadmill must not touch the exit volume, or starting an exercise could
    // also trigger the door.
    EXPECT_GE(distance_outside(exit, exit.shape()->colliders.front(), station.spot), kClearance)
        << station.name << ": the spot is at the exit";
  }
}

TEST(SceneFiles, EveryRendererResolvesItsMeshAndMaterial) {
  const MaterialCatalog catalog = MaterialCatalog::read(
      read_config_file(VELMARO_SOURCE_DIR, "materials.json"), "config/materials.json");
  for (const auto& [name, scene] : all_scenes())
    for (const auto& [object, renderer] : components_of(scene, "Renderer")) {
      // A renderer that names no material is checked as "Default", so the catalog must hold that
      // entry as soon as one renderer relies on it.
      const std::string material = renderer->fields.value("material", "Default");
      EXPECT_NE(catalog.find(material), nullptr)
          << where(name, *object) << ": material \"" << material
          << "\" is not in config/materials.json";
      const std::string mesh = renderer->fields.value("mesh", "");
      EXPECT_TRUE(mesh_kind_from_name(mesh))
          << where(name, *object) << ": unknown mesh \"" << mesh << "\"";
    }
}

}  // namespace
}  // namespace velmaro::testing
