// How the window's pointer, fingers and sticks steer the player, beyond keys and clicks:
// a mouse drag (or, with the right button held, the locked pointer) and the right stick turn
// the view; on a touch screen a virtual stick at the lower left walks (a finger put down in
// the lower left quarter takes it) and a drag on the right half turns the view. The stick becomes
// held movement keys, which the window holds together with those of the on-screen controls (a
// finger on the stick and another on Throttle hold both), so a session replays as keys; the turn
// is handed to the input once a frame, and a recording writes it as `look`.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include <glm/vec2.hpp>

namespace velmaro {

class QueuedInput;

struct LookSettings {
  float mouse_degrees_per_pixel = 0.25f;
  float stick_degrees_per_second = 150.0f;
  float touch_degrees_per_pixel = 0.3f;
  float touch_stick_radius = 120.0f;  // pixels at 1080 rows, while no laid-out stick shows
};

// Reads the "look" section of config/window.json; defaults where it is absent.
LookSettings read_look_settings(const std::filesystem::path& file);

struct TouchStick {
  glm::vec2 centre;
  glm::vec2 knob;
  float radius;
};

class WindowControls {
 public:
  WindowControls(QueuedInput& input, LookSettings settings) : input_(input), settings_(settings) {}

  // Handles the event when it is one of the controls' own; false when it is not.
  bool handle(const SDL_Event& event, glm::vec2 drawable, glm::vec2 to_drawable,
              bool left_button_down);
  // Hands the turn gathered since the last frame to the input (none while `blocked`, as
  // when an ad is up), on top of a script's; called once a frame. Returns the frame's turn
  // in degrees, as the input has it.
  glm::vec2 begin_frame(bool blocked);
  // A script's `look`: the view turns this much in each frame from the next one on.
  void set_script_look(glm::vec2 degrees_per_frame) { script_look_ = degrees_per_frame; }
  // Where a finger press should go as a click; set by handle() for the caller.
  std::optional<glm::vec2> take_click() { return std::exchange(click_, std::nullopt); }
  // The movement keys the touch stick is pushed towards.
  const std::set<std::string>& stick_keys() const { return stick_keys_; }
  // Where the stick rests this frame (the scene's walking stick, laid out), or none while it
  // does not show; its radius is the stick's travel.
  void set_stick_rest(std::optional<TouchStick> rest) { rest_ = rest; }
  // The virtual stick to draw: at rest, or where the finger holds it; none while no stick
  // shows.
  std::optional<TouchStick> touch_stick() const;

 private:
  void steer_with_stick(glm::vec2 offset, float radius);
  float stick_radius(glm::vec2 drawable) const;

  QueuedInput& input_;
  LookSettings settings_;
  glm::vec2 look_{0.0f};         // degrees gathered from the mouse and fingers
  glm::vec2 right_stick_{0.0f};  // -1 to 1
  glm::vec2 script_look_{0.0f};  // degrees a frame, until the script says otherwise
  std::optional<TouchStick> rest_;
  std::optional<SDL_FingerID> stick_finger_;
  std::set<std::string> stick_keys_;
  glm::vec2 stick_origin_{0.0f};
  glm::vec2 stick_now_{0.0f};
  std::optional<SDL_FingerID> look_finger_;
  std::optional<glm::vec2> click_;
};

}  // namespace velmaro
