// The window backend: the desktop services and simulated ad networks, driven by
// a real window's events and shown on screen. Keys become held and released keys, a mouse
// press or a tap becomes a click at its pixel, and each frame is drawn with OpenGL ES 3.0:
// the 3D view at the render scale of the device's quality level, then the 2D layer at full
// resolution. Because the same services run underneath, a script gives the same state here
// as headless.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/backends/backend.h"
#include "platform/backends/sdl/dev_tools.h"
#include "platform/backends/sdl/sdl_window.h"
#include "platform/backends/sdl/ui_painter.h"
#include "platform/backends/shared/desktop_services.h"
#include "platform/render/world_renderer.h"

namespace velmaro {

class ImGuiGles;
class WindowAudio;
class WindowOs;
class WindowControls;

struct WindowBackendOptions {
  WindowOptions window;
  bool open_links = true;  // off in tests: links are recorded, never opened
  DevToolsOptions tools;
};

class WindowBackend final : public Backend {
 public:
  explicit WindowBackend(WindowBackendOptions options);
  ~WindowBackend() override;

  std::string_view name() const override { return "window"; }
  void start(const BackendSetup& setup, Services& services) override;
  void attach(World& world) override;
  void stop() override;
  void begin_frame(double unscaled_now_seconds) override;
  void end_frame(World& world) override;
  bool quit_requested() const override { return quit_ || core_.quit_requested(); }
  void show_status(std::string_view text) override { status_ = text; }
  void add_script_commands(ScriptRunner& script, World& world) override;
  std::vector<DumpSection> dump_sections() override { return core_.dump_sections(); }

  DesktopServices& core() { return core_; }
  SdlWindow& window() { return *window_; }
  DevTools& tools() { return *tools_; }
  // Draws the current state into the back buffer without showing it; returns the draw calls.
  int draw(World& world);
  void save_screenshot(World& world, const std::string& file);
  // What the 3D view of the last drawn frame cost.
  const render::FrameStats& last_frame() const { return last_frame_; }

 private:
  void pump_events();
  void handle(const SDL_Event& event);
  void key_down(const std::string& key);
  void key_up(const std::string& key);
  void record_ad_ending();
  void pointer_press(float x, float y);
  // The pointer moved over a button it was not over: the UI's hover sound.
  void pointer_hover(float x, float y);
  void controller_axis(int axis, int value);
  // Each stick as the open controllers hold it, handled as an axis event where it differs
  // from the last one: a browser's gamepad reports no motion for the first position of an
  // axis, which SDL takes as the stick's rest.
  void read_sticks();
  void update_screen_size();
  void to_background(bool background);
  void record_look(glm::vec2 turn);
  // Fingers that landed on a hold control; true when the event was one of theirs.
  bool handle_hold_finger(const SDL_Event& event, glm::vec2 drawable);
  // A finger put down on a button, or on an ad: a tap there, never the walking stick.
  bool handle_button_finger(const SDL_Event& event, glm::vec2 drawable);
  // Holds the keys of the hold controls under the pointer and those fingers, and lets go of
  // the others, as key presses (so a recording replays them as keys).
  void update_held_controls();
  // What the player last used; a change is written to the recording.
  void use_device(InputDevice device);
  // Where the scene's walking stick rests while no hold control shows (they have its corner).
  std::optional<TouchStick> stick_rest();
  // The walking stick, drawn while the last input was a finger.
  std::optional<TouchStick> touch_stick();

  WindowBackendOptions options_;
  DesktopServices core_;
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<WindowAudio> audio_;
  std::unique_ptr<WindowOs> os_;
  std::unique_ptr<WindowControls> controls_;
  std::unique_ptr<ImGuiGles> imgui_;
  std::unique_ptr<render::WorldRenderer> renderer_;
  std::vector<render::LevelLook> level_looks_;  // by quality level
  render::FrameStats last_frame_;
  std::unique_ptr<DevTools> tools_;
  std::set<std::string> down_this_pump_;            // keys held in the events of this frame
  std::set<std::string> stick_keys_;                // keys a controller's stick holds down
  std::vector<SDL_GameController*> controllers_;    // open, as SDL added them
  std::map<int, int> stick_values_;                 // by axis: the last value handled
  std::map<SDL_FingerID, glm::vec2> hold_fingers_;  // drawable pixels
  std::set<std::string> held_by_controls_;          // keys the hold controls hold down
  std::set<std::string> held_by_fingers_;           // those and the touch stick's
  double ad_ended_at_ = -1e9;                       // unscaled game seconds
  World* world_ = nullptr;
  double now_ = 0.0;
  bool quit_ = false;
  PointerState pointer_;
  std::uint64_t hovered_ = 0;  // the object of the button under the pointer, 0 for none
  std::string notice_;
  std::string status_;  // shown whenever no short notice is
  double notice_until_ = 0.0;
  bool imgui_started_ = false;
  std::string font_data_;  // the font's bytes, which ImGui's atlas reads from while it lives
  glm::vec2 recorded_look_{0.0f};  // the view's turn a frame, as the recording last said
};

}  // namespace velmaro
