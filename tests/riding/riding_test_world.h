// A world with the engine's, the packages' and the riding types, held keys for input, and
// helpers to touch trigger volumes without a physics system.
#pragma once

#include <set>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/scenes.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"
#include "platform/packages/animator.h"
#include "platform/packages/package_types.h"
#include "platform/services/input.h"
#include "riding/riding_types.h"

namespace velmaro::testing {

// WASD move, shift runs.
class HeldKeys : public Input {
 public:
  // The transparent comparison lets key_held look up a string_view without building a string.
  std::set<std::string, std::less<>> held;
  // Keys here are held, never newly pressed, so code that waits for a key press sees none.
  bool key_pressed(std::string_view) const override { return false; }
  bool key_held(std::string_view key) const override { return held.count(key) != 0; }
  bool action_held(std::string_view action) const override {
    return action == "run" && key_held("shift");
  }
  glm::vec2 move_axis() const override {
    // Goes through the same key-to-axis function as other key bindings, which asks key_held in
    // turn, so changing held is enough to steer.
    static const KeyBindings wasd{
        {{"forward", {"w"}}, {"back", {"s"}}, {"left", {"a"}}, {"right", {"d"}}}};
    return move_axis_from_keys(*this, wasd);
  }
};

// Records the state hooks it is given, as "enter NAME" / "leave NAME".
class HookJournal : public Component {
 public:
  std::vector<std::string> calls;
  void on_state_enter(Animator&, const AnimatorStateInfo& state, int) override {
    calls.push_back("enter " + state.name);
  }
  void on_state_leave(Animator&, const AnimatorStateInfo& state, int) override {
    calls.push_back("leave " + state.name);
  }
};

// Built on the first call and shared by all worlds of the test program. HookJournal is registered
// by name so that a state's hook list can refer to it.
inline TypeRegistry& riding_test_types() {
  static TypeRegistry registry = [] {
    TypeRegistry r;
    register_engine_types(r);
    register_package_types(r);
    register_riding_types(r);
    r.add<HookJournal>("HookJournal");
    return r;
  }();
  return registry;
}

// Member order matters: the services hold the address of keys, and the world is built from the
// services. A copy would still read the keys of the world it was copied from, so pass it by
// reference.
struct RidingWorld {
  HeldKeys keys;
  Services services = [this] {
    Services s;
    s.input_service = &keys;
    return s;
  }();
  World world{riding_test_types(), services};

  Object& make(const std::string& name, Object* parent = nullptr) {
    return world.create_object(name, parent);
  }
  Object& make_tagged(const std::string& name, const std::string& tag) {
    Object& object = make(name);
    object.set_tag(tag);
    return object;
  }
  template <class T>
  T& add(Object& object) {
    return world.add<T>(object);
  }

  // The seconds are the length of one frame, not of the whole run: frames(120) advances 2 seconds.
  void frames(int n = 1, float seconds = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) world.run_frame(seconds);
  }
  // The first object owns the trigger volume and the second is the one that touches it. The event
  // is delivered directly, without running a frame.
  void enter(Object& volume, Object& other) {
    world.deliver_trigger(volume, World::TriggerPhase::enter, other);
  }
  void leave(Object& volume, Object& other) {
    world.deliver_trigger(volume, World::TriggerPhase::leave, other);
  }
};

}  // namespace velmaro::testing
