/*
 * Turns mouse, finger and stick events into a view turn and a set of movement keys. Events add to
 * the gathered turn or replace the held stick position, and once a frame begin_frame() joins both
 * with the script's turn and passes the sum to the input. The touch stick's tilt becomes keys that
 * the caller reads from stick_keys(), and a finger press that does not take the stick is left for
 * take_click(). The speeds and the fallback stick radius come from an optional JSON file.
 */
#include "platform/backends/sdl/window_controls.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "platform/backends/shared/recorded_services.h"
#include "platform/files/bounded_file.h"
#include "platform/files/json_document.h"

namespace velmaro {
namespace {

// Tested against each axis of the touch stick separately, but against the whole length of the
// right stick's vector.
constexpr float kStickDeadZone = 0.3f;  // of the stick's travel: steady thumbs do not walk
constexpr float kFramesPerSecond = 60.0f;

// An absent key keeps the fallback, while a present one must be above 0 and at most 1e6; anything
// else throws, naming the file and key.
float positive_number(const nlohmann::json& look, const char* key, float fallback,
                      const std::filesystem::path& file) {
  if (!look.contains(key)) return fallback;
  // The const operator[] of nlohmann::json needs an existing key, so the contains() test has to
  // come first.
  const auto& value = look[key];
  if (!value.is_number() || !(value.get<double>() > 0.0) || value.get<double>() > 1e6)
    throw std::runtime_error(file.string() + ": \"look." + key + "\" must be a positive number");
  return value.get<float>();
}

}  // namespace

// A missing file, a root that is not an object or an absent "look" gives the defaults, but a
// "look" of another type throws. Each key overrides only its own default.
LookSettings read_look_settings(const std::filesystem::path& file) {
  LookSettings settings;
  const auto read = read_optional_json_file(file, kMaxConfigFileBytes);
  if (!read) return settings;
  const nlohmann::json& json = *read;
  if (!json.is_object() || !json.contains("look")) return settings;
  const auto& look = json["look"];
  if (!look.is_object()) throw std::runtime_error(file.string() + ": \"look\" must be an object");
  settings.mouse_degrees_per_pixel =
      positive_number(look, "mouse_degrees_per_pixel", settings.mouse_degrees_per_pixel, file);
  settings.stick_degrees_per_second =
      positive_number(look, "stick_degrees_per_second", settings.stick_degrees_per_second, file);
  settings.touch_degrees_per_pixel =
      positive_number(look, "touch_degrees_per_pixel", settings.touch_degrees_per_pixel, file);
  settings.touch_stick_radius =
      positive_number(look, "touch_stick_radius", settings.touch_stick_radius, file);
  return settings;
}

// The fallback scales with the drawable's height: 120 at 1080 rows becomes 80 at 720.
float WindowControls::stick_radius(glm::vec2 drawable) const {
  return rest_ ? rest_->radius : settings_.touch_stick_radius * drawable.y / 1080.0f;
}

bool WindowControls::handle(const SDL_Event& event, glm::vec2 drawable, glm::vec2 to_drawable,
                            bool left_button_down) {
  const float radius = stick_radius(drawable);
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL also reports touches as mouse events under this id; fingers are handled by their own
      // events below, so these must not lock the pointer.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_RIGHT)
        return false;
      SDL_SetRelativeMouseMode(SDL_TRUE);
      return true;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_RIGHT)
        return false;
      SDL_SetRelativeMouseMode(SDL_FALSE);
      return true;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
      // SDL's y grows downwards, hence the minus: a positive second component turns up. At 0.25
      // degrees a pixel, a drag of 10 drawable pixels to the right adds 2.5 degrees.
      if (left_button_down || SDL_GetRelativeMouseMode())
        look_ += glm::vec2(static_cast<float>(event.motion.xrel) * to_drawable.x,
                           -static_cast<float>(event.motion.yrel) * to_drawable.y) *
                 settings_.mouse_degrees_per_pixel;
      return false;  // the pointer's position is still the caller's to track
    case SDL_FINGERDOWN: {
      const glm::vec2 at{event.tfinger.x * drawable.x, event.tfinger.y * drawable.y};
      // SDL gives finger positions as fractions of the window. On a 1920x1080 drawable the stick's
      // area is x below 768 and y above 540. A second finger there, while the first holds the
      // stick, becomes a click instead.
      if (!stick_finger_ && at.x < drawable.x * 0.4f && at.y > drawable.y * 0.5f) {
        stick_finger_ = event.tfinger.fingerId;
        // The origin is where the finger lands, so the tilt starts at zero and no key is held
        // until it moves.
        stick_origin_ = stick_now_ = at;
        return true;
      }
      // The finger that turns the view also clicks where it landed; one between 40% and 50% of the
      // width only clicks.
      if (!look_finger_ && at.x >= drawable.x * 0.5f) look_finger_ = event.tfinger.fingerId;
      click_ = at;
      return true;
    }
    case SDL_FINGERMOTION: {
      const glm::vec2 at{event.tfinger.x * drawable.x, event.tfinger.y * drawable.y};
      if (stick_finger_ == event.tfinger.fingerId) {
        stick_now_ = at;
        steer_with_stick(at - stick_origin_, radius);
      } else if (look_finger_ == event.tfinger.fingerId) {
        look_ += glm::vec2(event.tfinger.dx * drawable.x, -event.tfinger.dy * drawable.y) *
                 settings_.touch_degrees_per_pixel;
      }
      return true;
    }
    case SDL_FINGERUP:
      if (stick_finger_ == event.tfinger.fingerId) {
        stick_finger_.reset();
        // A zero offset empties the key set; without it the last direction would stay held after
        // the finger lifts.
        steer_with_stick({0.0f, 0.0f}, radius);
      }
      if (look_finger_ == event.tfinger.fingerId) look_finger_.reset();
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      // The value is stored, not added: a stick held still sends no more events, yet must keep
      // turning the view each frame.
      const float value = static_cast<float>(event.caxis.value) / 32767.0f;
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX)
        right_stick_.x = value;
      else if (event.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY)
        right_stick_.y = -value;
      else
        return false;
      return true;
    }
    default:
      return false;
  }
}

// Rebuilds the key set from the offset. With a radius of 120, an offset of (60, -90) tilts by
// (0.5, -0.75) and holds "d" and "w"; (30, -90) holds only "w", as 0.25 is inside the dead zone.
void WindowControls::steer_with_stick(glm::vec2 offset, float radius) {
  const glm::vec2 tilt = radius > 0 ? offset / radius : glm::vec2(0.0f);
  stick_keys_.clear();
  const auto drive = [&](float value, const char* minus, const char* plus) {
    if (value < -kStickDeadZone) stick_keys_.insert(minus);
    if (value > kStickDeadZone) stick_keys_.insert(plus);
  };
  drive(tilt.x, "a", "d");
  drive(tilt.y, "w", "s");
}

glm::vec2 WindowControls::begin_frame(bool blocked) {
  glm::vec2 stick = right_stick_;
  if (glm::length(stick) < kStickDeadZone) stick = glm::vec2(0.0f);
  // A full tilt at 150 degrees a second turns 2.5 degrees a frame, whatever time the frame really
  // took.
  const glm::vec2 look = look_ + stick * settings_.stick_degrees_per_second / kFramesPerSecond;
  // Cleared even when blocked, so a drag made under an ad does not turn the view once the ad is
  // gone.
  look_ = glm::vec2(0.0f);
  const glm::vec2 turn = blocked ? script_look_ : script_look_ + look;
  input_.set_look(turn);
  return turn;
}

std::optional<TouchStick> WindowControls::touch_stick() const {
  if (!rest_) return std::nullopt;
  if (!stick_finger_) return rest_;
  const float radius = rest_->radius;
  glm::vec2 offset = stick_now_ - stick_origin_;
  // Only the drawn knob is kept within the radius; steering uses the full offset.
  if (glm::length(offset) > radius) offset = glm::normalize(offset) * radius;
  return TouchStick{stick_origin_, stick_origin_ + offset, radius};
}

}  // namespace velmaro
