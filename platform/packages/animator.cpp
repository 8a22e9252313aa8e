/*
 * Plays one state machine per layer and tells hook components when states change. on_start builds
 * the graph from the editor fields and sets each layer to its entry state; on_frame then advances
 * each layer's clock and asks the graph for a ready transition, which take carries out. A hook may
 * disable or destroy the animator, so a false from call_hooks travels back through take and ends
 * the frame's work. The graph reader also serves a check made when a scene is read, so bad data
 * can be reported before any animator starts.
 */
#include "platform/packages/animator.h"

#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/files/excerpt.h"

namespace velmaro {

// Members are listed by hand, so a new editor field must be added here or copies lose it. The
// members left out take their initial values, and the copy waits for its own on_start.
Animator::Animator(const Animator& other)
    : Component(other),
      parameters(other.parameters),
      states(other.states),
      transitions(other.transitions),
      root_motion(other.root_motion),
      left_hand(other.left_hand),
      right_hand(other.right_hand) {}

void Animator::on_start() {
  // Set before the graph is read, so that after bad data the accessors report a missing layer and
  // not an animator that has not started.
  machine_read_ = true;
  try {
    graph_ = read_animator_graph(parameters, states, transitions);
    // Thrown here so that a bad hook and a bad graph share the one handler below.
    if (auto fault = check_hooks(); !fault.empty()) throw AnimatorGraphError(fault);
  } catch (const AnimatorGraphError& error) {
    // Bad data leaves an animator with parameters and no states, so nothing else breaks.
    graph_ = AnimatorGraph();
    log_error("animator on object \"" + object().name() + "\": " + error.what());
  }
  values_.set_initial(graph_.initial_floats, graph_.initial_bools);
  // A layer's number is its index in layers_, and each entry is an index into graph_.states.
  for (std::size_t entry : graph_.layer_entry) layers_.push_back({entry, 0.0f});
  // Both hands are needed; with one missing, rest_hands_ stays empty and place_hands does nothing.
  if (left_hand && right_hand)
    rest_hands_ = {left_hand->local_position(), right_hand->local_position()};
}

void Animator::place_hands() {
  // The hands are tested again because they are public fields that may have changed since the
  // start.
  if (!rest_hands_ || layers_.empty() || !left_hand || !right_hand) return;
  const auto& wanted = graph_.states[layers_.front().state].hands;
  // Side 0 is the left hand and side 1 the right, in the state's data as in rest_hands_. A state
  // without hands falls back to the rest positions.
  for (int side = 0; side < 2; ++side) {
    const vec3 at = wanted ? vec3((*wanted)[side][0], (*wanted)[side][1], (*wanted)[side][2])
                           : (*rest_hands_)[side];
    (side == 0 ? left_hand : right_hand)->set_local_position(at);
  }
}

// Returns the first fault found, or an empty string. A component that is no longer alive does not
// count as present.
std::string Animator::check_hooks() const {
  for (const AnimatorStateInfo& state : graph_.states)
    for (const std::string& hook : state.hooks) {
      const std::string where = "state \"" + state.name + "\": hook \"" + hook + "\"";
      if (!world().types().find(hook)) return where + " is not a component type";
      bool present = false;
      for (const auto& component : object().components())
        present = present || (component->alive() && component->type_name() == hook);
      if (!present) return where + " has no component on the animator's object";
    }
  return {};
}

void Animator::on_frame() {
  if (!entered_) {
    // Set before the hooks run, so a hook that disables the animator does not make the entry
    // repeat when it is enabled again.
    entered_ = true;
    for (const LayerPlay& play : layers_)
      if (!call_hooks(play.state, Phase::enter)) return;
    return;
  }
  const float step = time().frame_step();
  for (LayerPlay& play : layers_) {
    // The step is added before the graph is asked. Entry leaves the clock at 0, so with steps of
    // 0.5 the third later frame asks with 1.5 seconds.
    play.seconds += step;
    const AnimatorTransition* transition =
        graph_.ready_transition(play.state, play.seconds, values_);
    // Returning here also leaves the later layers without this frame's step.
    if (transition && !take(play, transition->to)) return;
  }
}

bool Animator::take(LayerPlay& play, std::size_t next) {
  const std::size_t previous = play.state;
  if (!call_hooks(previous, Phase::leave)) {
    // The state changes even though the animator was stopped, so the leave hooks just called do
    // not run for the old state again.
    play = {next, 0.0f};
    return false;
  }
  // Stored before the next two calls: place_hands reads the state from layers_, and an enter hook
  // may ask for current_state.
  play = {next, 0.0f};
  place_hands();
  return call_hooks(next, Phase::enter);
}

bool Animator::call_hooks(std::size_t state, Phase phase) {
  const AnimatorStateInfo& info = graph_.states[state];
  const char* hook_name = phase == Phase::enter ? "state enter" : "state leave";
  for (const std::string& hook : info.hooks) {
    // By index: a hook may add components to this object.
    for (std::size_t i = 0; i < object().components().size(); ++i) {
      Component& component = *object().components()[i];
      if (!component.alive() || component.type_name() != hook) continue;
      world().run_hook(component, hook_name, [&] {
        if (phase == Phase::enter)
          component.on_state_enter(*this, info, info.layer);
        else
          component.on_state_leave(*this, info, info.layer);
      });
      // Asked after each hook and not once at the end, since any one of them may have stopped the
      // animator.
      if (!alive() || !active_and_enabled()) return false;
    }
  }
  return true;
}

const Animator::LayerPlay& Animator::play(int layer) const {
  if (!machine_read_)
    throw MissingReference("animator on object \"" + object().name() + "\" has not started");
  // A negative layer must be refused before the cast below, which would turn it into a huge index.
  if (layer < 0 || layer >= layer_count())
    throw MissingReference("animator on object \"" + object().name() + "\" has no layer " +
                           std::to_string(layer));
  return layers_[static_cast<std::size_t>(layer)];
}

const AnimatorStateInfo& Animator::current_state(int layer) const {
  return graph_.states[play(layer).state];
}

bool Animator::state_has_tag(int layer, std::string_view tag) const {
  return current_state(layer).has_tag(tag);
}

float Animator::seconds_in_state(int layer) const {
  return play(layer).seconds;
}

Ref<Object> Animator::bone(HumanBone which) const {
  // Whatever is not left_hand gives the right hand, so a new bone in the enum needs its own case
  // here.
  return which == HumanBone::left_hand ? left_hand : right_hand;
}

nlohmann::json Animator::dump_state() const {
  auto layers = nlohmann::json::array();
  for (const LayerPlay& play : layers_) {
    const AnimatorStateInfo& state = graph_.states[play.state];
    layers.push_back({{"state", state.name}, {"tag", state.tag}, {"seconds", play.seconds}});
  }
  // The parameters' own dump is the base and the animator's keys are added to it. Before the
  // start, or after bad data, "layers" is an empty array.
  nlohmann::json out = values_.dump();
  out["enabled"] = enabled();
  out["root_motion"] = root_motion;
  out["layers"] = std::move(layers);
  return out;
}

namespace {

// The graph a scene gives an animator, checked when the scene is read, with the hooks its
// states name present on the animator's object.
std::string check_graph(const nlohmann::json& fields, const std::string& object_id,
                        const SceneRefs& refs) {
  // A field left out reads as null, which is also what an untouched Animator member holds, so the
  // graph reader gets the same input here as in on_start.
  const auto field = [&](const char* key) { return fields.value(key, nlohmann::json()); };
  try {
    const AnimatorGraph graph =
        read_animator_graph(field("parameters"), field("states"), field("transitions"));
    // Hooks are matched here against the types listed for the object, while check_hooks looks at
    // its live components.
    const auto types = refs.component_types(object_id);
    for (const AnimatorStateInfo& state : graph.states)
      for (const std::string& hook : state.hooks) {
        bool present = false;
        for (const TypeInfo* type : types) present = present || type->name == hook;
        if (!present)
          return "state " + quoted_excerpt(state.name) + ": hook " + quoted_excerpt(hook) +
                 " has no component on the animator's object";
      }
  } catch (const AnimatorGraphError& error) {
    return error.what();
  }
  return {};
}

}  // namespace

void Animator::describe(TypeBuilder<Animator>& type) {
  // The names of the first three fields are also the keys check_graph looks up; a rename must be
  // made in both places.
  type.check(&check_graph)
      .field("parameters", &Animator::parameters)
      .field("states", &Animator::states)
      .field("transitions", &Animator::transitions)
      .field("root_motion", &Animator::root_motion)
      .field("left_hand", &Animator::left_hand)
      .field("right_hand", &Animator::right_hand);
}

}  // namespace velmaro
