/*
 * Checks that physics events reach components through the engine, from a scene given as JSON to
 * the hooks of a listening component. The fixture registers the types, builds the world and its
 * physics system, and loads the scene text of each test. Running frames steps the physics, and
 * each listener appends what it hears to one shared list, which the tests compare with the
 * expected lines. That list collects across frames until a test clears it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/scenes.h"
#include "platform/physics/physics_system.h"
#include "tests/engine/test_world.h"

namespace velmaro::testing {
namespace {

// Writes what a hook heard as "self<-other:phase".
class Listener : public Component {
 public:
  // Static because the listeners are created from scene text, where a test cannot hand them a
  // pointer. While it is null, notes are dropped.
  static inline std::vector<std::string>* heard = nullptr;
  void on_trigger_enter(const TriggerContact& c) override { note(c.other, "enter"); }
  void on_trigger_leave(const TriggerContact& c) override { note(c.other, "leave"); }
  void on_collision_begin(const Collision& c) override {
    note(c.other, "hit");
    contacts = c.contacts.size();
    speed = glm::length(c.relative_velocity);
  }
  std::size_t contacts = 0;
  float speed = 0;

 private:
  void note(const Object& other, const char* what) {
    if (heard) heard->push_back(object().name() + "<-" + other.name() + ":" + what);
  }
};

// The order of the members matters: the world is built from the types and services, and the
// physics system from the world.
struct PhysicsFixture : ::testing::Test {
  TypeRegistry types = [] {
    TypeRegistry r;
    register_engine_types(r);
    r.add<Listener>("Listener");
    return r;
  }();
  Services services;
  World world{types, services};
  physics::PhysicsSystem physics{
      world,
      physics::parse_physics_config(
          R"({"gravity": [0, -10, 0], "layers": {"names": {}}, "ignore": [[0, 5]]})", "test")};
  std::vector<std::string> heard;

  PhysicsFixture() { Listener::heard = &heard; }
  // Runs before the members are destroyed. The list goes first of them, so a hook called while the
  // world is torn down must no longer find it.
  ~PhysicsFixture() override { Listener::heard = nullptr; }

  // Puts the objects between the brackets of a scene's list. Text that follows kVolume therefore
  // starts with a comma.
  void load(const std::string& objects) {
    world.scenes().add_scene(
        parse_scene(R"({"objects": [)" + objects + "]}", "t", "t.json", types));
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) world.run_frame(0.02f);
  }
};

// Only the volume carries a listener here, so tests that add plain objects hear one side of each
// meeting.
const char* kVolume =
    R"({"id": "volume", "name": "Volume", "colliders": [{"size": [2, 2, 2], "trigger": true}],
        "components": [{"type": "Listener"}]})";

TEST_F(PhysicsFixture, AChildColliderReportsAsTheChild) {
  load(std::string(kVolume) + R"(,
    {"id": "rider", "name": "Rider", "position": [10, 0, 0], "body": {"kind": "kinematic"},
     "colliders": [{"size": [0.5, 0.5, 0.5]}]},
    {"id": "hand", "name": "Hand", "parent": "rider", "position": [0, 0, 3],
     "colliders": [{"shape": "sphere", "size": [0.25, 0, 0]}]})");
  world.find_object("Rider")->set_position({0, 0, -3});  // the hand reaches the volume first
  steps(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"Volume<-Hand:enter"}));
  world.find_object("Rider")->set_position({0, 0, 0});
  // The hand is now at z = 3 and the rider's own box is in the volume. Both events fall in the
  // same step and their order is left open; the first enter is still in the list.
  steps(1);
  EXPECT_THAT(heard, ::testing::UnorderedElementsAre("Volume<-Hand:enter", "Volume<-Hand:leave",
                                                     "Volume<-Rider:enter"));
}

TEST_F(PhysicsFixture, DeactivatingInsideAVolumeLeavesButDestroyingIsSilent) {
  load(std::string(kVolume) + R"(,
    {"id": "a", "name": "A", "body": {"kind": "kinematic"}, "colliders": [{"size": [0.5, 0.5, 0.5]}]},
    {"id": "b", "name": "B", "body": {"kind": "kinematic"}, "colliders": [{"size": [0.5, 0.5, 0.5]}]})");
  steps(1);
  // Drops the two enters, so that what remains comes from the deactivation and the destruction.
  heard.clear();
  world.find_object("A")->set_active(false);
  world.destroy(*world.find_object("B"));
  steps(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"Volume<-A:leave"}));
}

TEST_F(PhysicsFixture, AFallingBodyHitsTheGroundWithContactsAndSpeed) {
  load(
      R"({"id": "ground", "name": "Ground", "colliders": [{"size": [20, 1, 20]}], "components": [{"type": "Listener"}]},
          {"id": "crate", "name": "Crate", "position": [0, 3, 0], "body": {"kind": "dynamic", "mass": 1},
           "colliders": [{"size": [1, 1, 1]}], "components": [{"type": "Listener"}]})");
  // The crate falls 2 units at 10 units/s², which takes about 0.63 s or 32 steps, and the rest of
  // the 60 lets it settle. One hit on each side shows that resting contact does not begin anew
  // each step.
  steps(60);
  EXPECT_THAT(heard, ::testing::UnorderedElementsAre("Crate<-Ground:hit", "Ground<-Crate:hit"));
  const auto& crate = world.find_object("Crate")->get<Listener>();
  EXPECT_GT(crate.contacts, 0u);
  EXPECT_GT(crate.speed, 5.0f);  // about sqrt(2 g h) for a 2-unit drop
  // The ground's top is at 0.5 and half the crate adds another 0.5.
  EXPECT_NEAR(world.find_object("Crate")->position().y, 1.0f, 0.1f);
  EXPECT_NEAR(world.find_object("Crate")->velocity().y, 0.0f, 0.5f);
}

// The ghost has no position of its own and so shares the volume's place. The silence comes from
// the fixture's ignored pair of layers 0 and 5, not from distance.
TEST_F(PhysicsFixture, IgnoredLayersNeverMeet) {
  load(std::string(kVolume) + R"(,
    {"id": "ghost", "name": "Ghost", "layer": 5, "body": {"kind": "kinematic"}, "colliders": [{}]})");
  steps(3);
  EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace velmaro::testing
