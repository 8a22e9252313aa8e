// The animator's state machine as scene data describes it, read and checked in one place,
// and the parameters its conditions test.
//
//   "parameters":  { "Speed": 0, "Sleep": false }            initial values; optional
//   "states":      [ { "name": "Idle", "tag": "Idle", "layer": 0, "hooks": ["BlendIdle"] },
//                    { "name": "Ride", "tag": "Seated", "hands": [[-0.1, 0.3, 0.4], [0.1, ...]] } ]
//   "transitions": [ { "from": "Idle", "to": "Walk", "after": 0,
//                      "conditions": [ { "parameter": "Speed", "op": ">", "value": 0.1 } ] } ]
//
// The first state listed on a layer is the one the layer starts in. A transition leaves its
// state once the state has played `after` seconds and every condition holds; the first ready
// transition of a state wins. Ops are == != > < >= <=; a true/false value tests a boolean
// parameter (== and != only), a number tests a float parameter.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace velmaro {

// A state of an animator: what it is called, its tag, its layer and the hook components that
// are told when it is entered and left.
struct AnimatorStateInfo {
  std::string name;
  std::string tag;
  int layer = 0;
  std::vector<std::string> hooks;  // component type names on the animator's object
  // Where a humanoid's hand bones stand while this state plays (local positions, left then
  // right: a rider's hands on the reins); none leaves them where the scene put them.
  std::optional<std::array<std::array<float, 3>, 2>> hands;

  // Exact and case-sensitive: "idle" is not "Idle".
  bool has_tag(std::string_view wanted) const { return tag == wanted; }
};

// Float and boolean parameters by name; one never set reads as 0 or false.
class AnimatorParameters {
 public:
  void set_float(std::string_view name, float value);
  float get_float(std::string_view name) const;
  void set_bool(std::string_view name, bool value);
  bool get_bool(std::string_view name) const;
  // Sets the values scene data starts with, leaving alone any a script set earlier.
  void set_initial(const std::map<std::string, float, std::less<>>& floats,
                   const std::map<std::string, bool, std::less<>>& bools);
  nlohmann::json dump() const;  // {"floats": {...}, "bools": {...}}

 private:
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, bool, std::less<>> bools_;
};

struct AnimatorCondition {
  enum class Op { equal, not_equal, greater, less, greater_equal, less_equal };
  std::string parameter;
  Op op = Op::equal;
  bool tests_bool = false;
  bool flag = false;    // compared with a boolean parameter
  float number = 0.0f;  // compared with a float parameter

  bool holds(const AnimatorParameters& parameters) const;
};

struct AnimatorTransition {
  std::size_t from = 0;  // index into AnimatorGraph::states
  std::size_t to = 0;
  float after = 0.0f;  // seconds the state must have played
  std::vector<AnimatorCondition> conditions;

  bool ready(float seconds_in_state, const AnimatorParameters& parameters) const;
};

struct AnimatorGraph {
  std::vector<AnimatorStateInfo> states;
  std::vector<AnimatorTransition> transitions;
  std::vector<std::size_t> layer_entry;  // the starting state of each layer
  std::map<std::string, float, std::less<>> initial_floats;
  std::map<std::string, bool, std::less<>> initial_bools;

  // The first transition out of `state` that may fire now, or null.
  const AnimatorTransition* ready_transition(std::size_t state, float seconds_in_state,
                                             const AnimatorParameters& parameters) const;
};

// Says what is wrong and where in the data, e.g. `transition #1: "to" names no state "Gallop"`.
class AnimatorGraphError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Null for any of the three reads as none. Throws AnimatorGraphError at the first fault.
AnimatorGraph read_animator_graph(const nlohmann::json& parameters, const nlohmann::json& states,
                                  const nlohmann::json& transitions);

}  // namespace velmaro
