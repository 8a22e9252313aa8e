// The animator: named float and boolean parameters, a small state machine per layer read
// from scene data (see animator_graph.h for the format), state hooks, root motion and the
// humanoid hand bones.
//
// A state with "hands" holds the hand bones at those local positions while it plays on
// layer 0; leaving it puts them back where they stood when the animator started.
//
// State hooks: a state lists component type names under "hooks". When the state is entered
// or left, every component of those types on the animator's own object has on_state_enter /
// on_state_leave called with this animator, the state and its layer. Leave hooks of the old
// state run before enter hooks of the new one.
//
// Timing: the machine is read and checked when the animator starts. On its first frame each
// layer enters its first state; on every later frame each layer, in order, takes at most one
// ready transition. A disabled animator neither evaluates transitions nor calls hooks; its
// parameters can still be set.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"
#include "platform/packages/animator_graph.h"

namespace velmaro {

enum class HumanBone { left_hand, right_hand };

class Animator : public Component {
 public:
  // --- Editor fields ---
  nlohmann::json parameters;   // {"name": initial value}
  nlohmann::json states;       // [{"name", "tag", "layer", "hooks"}]
  nlohmann::json transitions;  // [{"from", "to", "after", "conditions"}]
  bool root_motion = true;     // whether the animation's own movement moves the object
  Ref<Object> left_hand;       // humanoid bones; each hand's first child is its finger bone
  Ref<Object> right_hand;

  Animator() = default;
  // A copy takes the editor fields and starts afresh.
  Animator(const Animator& other);

  // --- Parameters; one never set reads as 0 or false ---
  void set_float(std::string_view name, float value) { values_.set_float(name, value); }
  float get_float(std::string_view name) const { return values_.get_float(name); }
  void set_bool(std::string_view name, bool value) { values_.set_bool(name, value); }
  bool get_bool(std::string_view name) const { return values_.get_bool(name); }

  // --- States; these throw MissingReference before the start or for a layer it lacks ---
  int layer_count() const { return static_cast<int>(layers_.size()); }
  const AnimatorStateInfo& current_state(int layer) const;
  bool state_has_tag(int layer, std::string_view tag) const;
  float seconds_in_state(int layer) const;

  // The bone's transform; empty when the animator has none (not humanoid).
  Ref<Object> bone(HumanBone which) const;

  void on_start() override;
  void on_frame() override;
  nlohmann::json dump_state() const override;
  static void describe(TypeBuilder<Animator>& type);

 private:
  struct LayerPlay {
    std::size_t state = 0;
    float seconds = 0.0f;
  };
  enum class Phase { enter, leave };

  std::string check_hooks() const;
  const LayerPlay& play(int layer) const;
  // False when a hook disabled or destroyed the animator: no further hooks may run.
  bool call_hooks(std::size_t state, Phase phase);
  bool take(LayerPlay& play, std::size_t next);
  // The hand bones where layer 0's state puts them, or where the scene put them.
  void place_hands();

  AnimatorParameters values_;
  AnimatorGraph graph_;
  std::vector<LayerPlay> layers_;
  bool machine_read_ = false;
  bool entered_ = false;
  std::optional<std::array<vec3, 2>> rest_hands_;  // the bones' local positions at the start
};

}  // namespace velmaro
