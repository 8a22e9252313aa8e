// The developer's tools in the window: the inspector (F1), the frame profiler (F2) and the
// recording of the session as a script (--record FILE). The window backend hands them each
// event first, tells them what the player's input became, and lets them draw over the 2D
// layer; the game never sees an event a tool takes, and the recording holds only what the
// game saw, with the inspector's edits as the commands that repeat them.
#pragma once

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backends/sdl/inspector.h"

namespace velmaro {

class DesktopServices;
class SdlWindow;
class World;
class Recorder;
class Profiler;

struct DevToolsOptions {
  std::optional<std::filesystem::path> record_file;  // none: nothing is recorded
};

// config/tools.json
struct DevToolsConfig {
  InspectorLook inspector;
  std::size_t profiler_frames = 240;  // the graph's width, in frames
};
// Throws std::runtime_error naming the file and key; a missing file gives the defaults.
DevToolsConfig load_dev_tools_config(const std::filesystem::path& file);

class DevTools {
 public:
  // Opens the recording, if asked, and writes the screen and device the session starts
  // with; throws std::runtime_error naming a file that cannot be written or read.
  DevTools(const DevToolsOptions& options, const std::filesystem::path& root, DesktopServices& core,
           SdlWindow& window);
  ~DevTools();
  DevTools(const DevTools&) = delete;
  DevTools& operator=(const DevTools&) = delete;

  void attach(World& world);

  // An event from the window, before the game sees it; true when a tool takes it.
  bool take_event(const SDL_Event& event);

  // What the player's input became, as script commands landing in the frame being begun.
  void record(const std::vector<std::string>& words);
  // A key that went down and up again before its frame began: its hold becomes a tap.
  void record_tap(const std::string& key);
  // The input of one world frame has been taken.
  void input_taken();
  // Ends the recording with the frames still owed and `dump`.
  void finish_recording();

  // Draws the open tools into ImGui's current frame; `font_pixels` is the size of its font.
  void draw(float font_pixels);
  // The frame has been drawn and presented.
  void frame_drawn(std::chrono::steady_clock::duration spent, int draw_calls);

  void show_inspector(bool shown) { inspector_shown_ = shown; }
  void show_profiler(bool shown);
  Inspector& inspector() { return *inspector_; }
  Profiler& profiler() { return *profiler_; }

 private:
  bool feed_imgui(const SDL_Event& event);
  // Whether the point lies on a tool's window, as last drawn.
  bool over_tool(float x, float y) const;

  DesktopServices& core_;
  SdlWindow& window_;
  DevToolsConfig config_;
  std::unique_ptr<Recorder> recorder_;
  std::unique_ptr<Inspector> inspector_;
  std::unique_ptr<Profiler> profiler_;
  std::vector<ToolRect> drawn_;  // the tools' windows in the frame last drawn
  bool inspector_shown_ = false;
  bool profiler_shown_ = false;
};

}  // namespace velmaro
