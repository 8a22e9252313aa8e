/*
 * Turns three JSON values into a checked AnimatorGraph and then answers which transition may fire.
 * Reading runs in a fixed order, parameters, states, transitions, because the later readers look
 * up what the earlier ones stored: transitions turn state names into indices into graph.states,
 * and conditions compare their type with the initial parameters. A fault found on the way throws
 * through fail, so the caller gets a whole graph or none. During play
 * AnimatorGraph::ready_transition asks the transitions, these ask their conditions, and the
 * conditions read the current values from AnimatorParameters.
 */
#include "platform/packages/animator_graph.h"

#include <algorithm>
#include <cmath>

#include <initializer_list>

#include "platform/files/excerpt.h"
#include "platform/files/json_document.h"

namespace velmaro {
namespace {

using nlohmann::json;

// Must not return: find_state and read_op end in a call to it without giving a value of their own.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
  throw AnimatorGraphError(where.empty() ? what : where + ": " + what);
}

// Refuses keys outside the list, so a misspelt optional key is reported rather than skipped:
// "layers" would otherwise leave a state on layer 0. Callers first check that the value is an
// object, since items() also walks an array, with its indices as keys.
void only_keys(const json& value, const std::string& where,
               std::initializer_list<std::string_view> keys) {
  for (const auto& [key, unused] : value.items()) {
    bool known = false;
    for (auto allowed : keys) known = known || key == allowed;
    if (!known) fail(where, "unknown key " + quoted_excerpt(key));
  }
}

// Hands back a reference, either to the argument itself or to one static empty array, so the
// argument has to outlive every use of the result.
const json& list_or_empty(const json& value, const std::string& what) {
  static const json empty = json::array();
  if (value.is_null()) return empty;
  if (!value.is_array()) fail(what, "expected a list");
  return value;
}

std::string in_quotes(const std::string& text) {
  return quoted_excerpt(text);
}

std::string read_name(const json& value, const char* key, const std::string& where) {
  // The const operator[] may only be given a key that exists, so presence is tested before the
  // lookup.
  if (!value.contains(key)) fail(where, std::string("missing \"") + key + "\"");
  const json& name = value[key];
  if (!name.is_string() || name.get<std::string>().empty())
    fail(where, std::string("\"") + key + "\" must be a non-empty string");
  return name.get<std::string>();
}

// The JSON type of the initial value fixes the parameter's type: false makes a boolean, 0 makes a
// float. read_condition later uses the two maps to catch a condition that tests the wrong type.
void read_parameters(const json& parameters, AnimatorGraph& graph) {
  if (parameters.is_null()) return;
  if (!parameters.is_object()) fail("parameters", "expected an object of name: initial value");
  for (const auto& [name, value] : parameters.items()) {
    if (value.is_boolean())
      graph.initial_bools[name] = value.get<bool>();
    else if (const auto number = json_float(value))
      graph.initial_floats[name] = *number;
    else
      fail("parameters",
           in_quotes(name) + " must start as true, false or a number within a float's range");
  }
}

AnimatorStateInfo read_state(const json& value, const std::string& where) {
  if (!value.is_object()) fail(where, "expected an object");
  only_keys(value, where, {"name", "tag", "layer", "hooks", "hands"});
  AnimatorStateInfo state;
  state.name = read_name(value, "name", where);
  // From here on errors give the state's name as well as its index; before this point the name was
  // not yet known to be valid.
  const std::string at = where + " (" + in_quotes(state.name) + ")";
  if (value.contains("tag")) {
    if (!value["tag"].is_string()) fail(at, "\"tag\" must be a string");
    state.tag = value["tag"].get<std::string>();
  }
  if (value.contains("layer")) {
    const json& layer = value["layer"];
    // The range is checked in 64 bits before the value is narrowed to int, so 4294967296 is
    // refused instead of turning into layer 0. The type test has to come first, and it also
    // refuses 2.0, which JSON holds as a floating-point number.
    if (!layer.is_number_integer() || layer.get<std::int64_t>() < 0 ||
        layer.get<std::int64_t>() > 31)
      fail(at, "\"layer\" must be a whole number from 0 to 31");
    state.layer = layer.get<int>();
  }
  if (value.contains("hooks")) {
    const json& hooks = value["hooks"];
    if (!hooks.is_array()) fail(at, "\"hooks\" must be a list of component type names");
    for (const json& hook : hooks) {
      if (!hook.is_string() || hook.get<std::string>().empty())
        fail(at, "\"hooks\" must be a list of component type names");
      state.hooks.push_back(hook.get<std::string>());
    }
  }
  if (value.contains("hands")) {
    const json& hands = value["hands"];
    // A point is exactly three finite numbers from -100 to 100, so the later conversion to float
    // can neither fail on the type nor overflow.
    const auto is_point = [](const json& p) {
      return p.is_array() && p.size() == 3 && std::all_of(p.begin(), p.end(), [](const json& c) {
               return c.is_number() && std::isfinite(c.get<double>()) &&
                      std::abs(c.get<double>()) <= 100.0;
             });
    };
    // The size is tested before hands[0] and hands[1] are touched, because a const array must not
    // be indexed past its end.
    if (!hands.is_array() || hands.size() != 2 || !is_point(hands[0]) || !is_point(hands[1]))
      fail(at, "\"hands\" must be two points [x, y, z], left then right, within 100 units");
    std::array<std::array<float, 3>, 2> points{};
    for (int side = 0; side < 2; ++side)
      for (int axis = 0; axis < 3; ++axis) points[side][axis] = hands[side][axis].get<float>();
    state.hands = points;
  }
  return state;
}

// In layer_entry the value list.size(), one past the last index, means "no state yet". With three
// states on layers 0, 2 and 0, the first sets entry 0 to 0, the second grows the vector to three
// entries filled with 3 and sets entry 2 to 1, and the third changes nothing. Entry 1 is still 3,
// so the last loop reports layer 1 as having no state.
void read_states(const json& states, AnimatorGraph& graph) {
  const json& list = list_or_empty(states, "states");
  std::map<std::string, std::size_t, std::less<>> seen;
  for (std::size_t i = 0; i < list.size(); ++i) {
    AnimatorStateInfo state = read_state(list[i], "state #" + std::to_string(i));
    // Names must be unique across all layers, not just within one, because transitions refer to a
    // state by its name alone.
    if (!seen.emplace(state.name, i).second)
      fail("state #" + std::to_string(i), "the name " + in_quotes(state.name) + " is used twice");
    const auto layer = static_cast<std::size_t>(state.layer);
    if (layer >= graph.layer_entry.size()) graph.layer_entry.resize(layer + 1, list.size());
    if (graph.layer_entry[layer] == list.size()) graph.layer_entry[layer] = i;
    // One state is appended for each list item, so a position in the list is also the index into
    // graph.states. layer_entry depends on that.
    graph.states.push_back(std::move(state));
  }
  // Catches gaps between layers. An empty list leaves layer_entry empty and passes, giving a graph
  // without states.
  for (std::size_t layer = 0; layer < graph.layer_entry.size(); ++layer)
    if (graph.layer_entry[layer] == list.size())
      fail("states", "layer " + std::to_string(layer) + " has no state; layers count up from 0");
}

// Searches the states already in the graph, so read_states must have run. Names are unique by
// then, so the first match is the only one; `key` serves the message alone.
std::size_t find_state(const AnimatorGraph& graph, const std::string& name,
                       const std::string& where, const char* key) {
  for (std::size_t i = 0; i < graph.states.size(); ++i)
    if (graph.states[i].name == name) return i;
  fail(where, std::string("\"") + key + "\" names no state: " + in_quotes(name));
}

AnimatorCondition::Op read_op(const json& value, const std::string& where) {
  static const std::map<std::string, AnimatorCondition::Op, std::less<>> ops = {
      {"==", AnimatorCondition::Op::equal},         {"!=", AnimatorCondition::Op::not_equal},
      {">", AnimatorCondition::Op::greater},        {"<", AnimatorCondition::Op::less},
      {">=", AnimatorCondition::Op::greater_equal}, {"<=", AnimatorCondition::Op::less_equal}};
  if (!value.contains("op")) fail(where, "missing \"op\"");
  // An op that is not a string skips the lookup, where get would throw the JSON library's own
  // exception, and ends in the same message as an unknown op.
  if (value["op"].is_string())
    if (auto it = ops.find(value["op"].get<std::string>()); it != ops.end()) return it->second;
  fail(where, "\"op\" must be one of == != > < >= <=");
}

// The JSON type of "value" decides whether the condition reads a boolean or a float parameter. A
// parameter whose initial value has the other type is refused; one with no initial value is
// accepted and reads as false or 0 until something sets it.
AnimatorCondition read_condition(const json& value, const std::string& where,
                                 const AnimatorGraph& graph) {
  if (!value.is_object()) fail(where, "expected an object");
  only_keys(value, where, {"parameter", "op", "value"});
  AnimatorCondition condition;
  condition.parameter = read_name(value, "parameter", where);
  condition.op = read_op(value, where);
  if (!value.contains("value")) fail(where, "missing \"value\"");
  const json& compared = value["value"];
  if (compared.is_boolean()) {
    condition.tests_bool = true;
    condition.flag = compared.get<bool>();
    if (condition.op != AnimatorCondition::Op::equal &&
        condition.op != AnimatorCondition::Op::not_equal)
      fail(where, "true or false can only be compared with == or !=");
    if (graph.initial_floats.count(condition.parameter))
      fail(where,
           in_quotes(condition.parameter) + " is a number parameter, compared with true/false");
  } else if (compared.is_number()) {
    const auto number = json_float(compared);
    if (!number) fail(where, "\"value\" " + compared.dump() + " is beyond a float's range");
    condition.number = *number;
    if (graph.initial_bools.count(condition.parameter))
      fail(where,
           in_quotes(condition.parameter) + " is a true/false parameter, compared with a number");
  } else {
    fail(where, "\"value\" must be true, false or a number");
  }
  return condition;
}

void read_transitions(const json& transitions, AnimatorGraph& graph) {
  const json& list = list_or_empty(transitions, "transitions");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string where = "transition #" + std::to_string(i);
    const json& value = list[i];
    if (!value.is_object()) fail(where, "expected an object");
    only_keys(value, where, {"from", "to", "after", "conditions"});
    AnimatorTransition transition;
    transition.from = find_state(graph, read_name(value, "from", where), where, "from");
    transition.to = find_state(graph, read_name(value, "to", where), where, "to");
    const AnimatorStateInfo& from = graph.states[transition.from];
    const AnimatorStateInfo& to = graph.states[transition.to];
    // Checked on the resolved states, since the data gives only their names; a state that leaves
    // out its layer counts as layer 0.
    if (from.layer != to.layer)
      fail(where, "leads from layer " + std::to_string(from.layer) + " to layer " +
                      std::to_string(to.layer) + "; a transition stays on its layer");
    if (value.contains("after")) {
      const json& after = value["after"];
      const auto seconds = json_float(after);
      if (!seconds || *seconds < 0.0f)
        fail(where, "\"after\" must be a number of seconds from 0 within a float's range");
      transition.after = *seconds;
    }
    // Has to be a named object. Both arms of the conditional below are then const lvalues and it
    // yields a reference into the data; with a temporary it would yield a copy that dies at the
    // end of the statement, leaving `conditions` dangling.
    const json no_conditions;
    const json& conditions = list_or_empty(
        value.contains("conditions") ? value["conditions"] : no_conditions, where + ": conditions");
    for (std::size_t c = 0; c < conditions.size(); ++c)
      transition.conditions.push_back(
          read_condition(conditions[c], where + ": condition #" + std::to_string(c), graph));
    // Keeps the order of the data, which is the priority ready_transition goes by.
    graph.transitions.push_back(std::move(transition));
  }
}

// Float equality is exact, so a parameter that has crept up to 0.9999 does not equal 1.
// read_condition lets only == and != through for booleans.
template <class T>
bool compare(AnimatorCondition::Op op, T actual, T wanted) {
  switch (op) {
    case AnimatorCondition::Op::equal:
      return actual == wanted;
    case AnimatorCondition::Op::not_equal:
      return actual != wanted;
    case AnimatorCondition::Op::greater:
      return actual > wanted;
    case AnimatorCondition::Op::less:
      return actual < wanted;
    case AnimatorCondition::Op::greater_equal:
      return actual >= wanted;
    case AnimatorCondition::Op::less_equal:
      return actual <= wanted;
  }
  // Reached only by a value outside the six enumerators, which makes the condition false.
  return false;
}

}  // namespace

// The maps compare with std::less<>, so the search works on the string_view itself and a
// std::string is built only when the name is new.
void AnimatorParameters::set_float(std::string_view name, float value) {
  if (auto it = floats_.find(name); it != floats_.end())
    it->second = value;
  else
    floats_.emplace(std::string(name), value);
}

float AnimatorParameters::get_float(std::string_view name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

// Booleans and floats live in separate maps, so setting one leaves a parameter of the same name
// and the other type untouched.
void AnimatorParameters::set_bool(std::string_view name, bool value) {
  if (auto it = bools_.find(name); it != bools_.end())
    it->second = value;
  else
    bools_.emplace(std::string(name), value);
}

bool AnimatorParameters::get_bool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

// insert skips names that are already present: if Speed was set to 3 before, an initial Speed of 0
// is dropped. Calling this again likewise changes no known name.
void AnimatorParameters::set_initial(const std::map<std::string, float, std::less<>>& floats,
                                     const std::map<std::string, bool, std::less<>>& bools) {
  floats_.insert(floats.begin(), floats.end());
  bools_.insert(bools.begin(), bools.end());
}

nlohmann::json AnimatorParameters::dump() const {
  return {{"floats", floats_}, {"bools", bools_}};
}

bool AnimatorCondition::holds(const AnimatorParameters& parameters) const {
  if (tests_bool) return compare(op, parameters.get_bool(parameter), flag);
  return compare(op, parameters.get_float(parameter), number);
}

// `after` is a minimum, so the transition is ready at exactly that time, and 0 allows it at once.
// With no conditions the loop is empty and time alone decides.
bool AnimatorTransition::ready(float seconds_in_state, const AnimatorParameters& parameters) const {
  if (seconds_in_state < after) return false;
  for (const auto& condition : conditions)
    if (!condition.holds(parameters)) return false;
  return true;
}

// The pointer leads into `transitions`, so it holds only as long as the graph lives and that
// vector is not changed. Null covers both a state with no way out and one whose transitions are
// not ready yet.
const AnimatorTransition* AnimatorGraph::ready_transition(
    std::size_t state, float seconds_in_state, const AnimatorParameters& parameters) const {
  for (const auto& transition : transitions)
    if (transition.from == state && transition.ready(seconds_in_state, parameters))
      return &transition;
  return nullptr;
}

AnimatorGraph read_animator_graph(const nlohmann::json& parameters, const nlohmann::json& states,
                                  const nlohmann::json& transitions) {
  AnimatorGraph graph;
  read_parameters(parameters, graph);
  read_states(states, graph);
  read_transitions(transitions, graph);
  return graph;
}

}  // namespace velmaro
