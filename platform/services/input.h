// Keys by name ("escape" is the device's back key), the game's actions by the names its key
// bindings give them, and the two axes the player steers with: the move axis (WASD, arrows, a
// stick, a touch stick) and the look axis (a mouse drag, the right stick, a drag on the right
// half of a touch screen).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace velmaro {

// Which keys stand for each action: "forward", "back", "left", "right" (the move axis),
// "run", "jump", "use" (get in or out, mount). Read from config/controls.json.
struct KeyBindings {
  std::map<std::string, std::vector<std::string>, std::less<>> actions;

  const std::vector<std::string>& keys(std::string_view action) const {
    static const std::vector<std::string> none;
    auto found = actions.find(action);
    return found == actions.end() ? none : found->second;
  }
};

// What the player last touched the game with: the hint panel names its controls, and the
// window draws the touch controls while it is a finger.
enum class InputDevice { keys, pad, touch };

class Input {
 public:
  virtual ~Input() = default;
  // True in the frame the key went down.
  virtual bool key_pressed(std::string_view key) const = 0;
  // True while the key is down, the frame it went down included.
  virtual bool key_held(std::string_view key) const = 0;

  // An action of the key bindings: any of its keys held / gone down this frame.
  virtual bool action_held(std::string_view) const { return false; }
  virtual bool action_pressed(std::string_view) const { return false; }
  // Where the player steers, in the frame of the view: x to the right, y forward, each from
  // -1 to 1 and the length at most 1. Keys give the eight directions at full length.
  virtual glm::vec2 move_axis() const { return {0.0f, 0.0f}; }
  // How far the player turns the view this frame, in degrees: x to the right, y upwards.
  virtual glm::vec2 look_axis() const { return {0.0f, 0.0f}; }
  virtual InputDevice last_device() const { return InputDevice::keys; }
};

// The move axis that the held keys of the four move actions give.
inline glm::vec2 move_axis_from_keys(const Input& input, const KeyBindings& bindings) {
  const auto held = [&](std::string_view action) {
    for (const auto& key : bindings.keys(action))
      if (input.key_held(key)) return 1.0f;
    return 0.0f;
  };
  const glm::vec2 axis{held("right") - held("left"), held("forward") - held("back")};
  const float length = glm::length(axis);
  return length > 1.0f ? axis / length : axis;
}

}  // namespace velmaro
