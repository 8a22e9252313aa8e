// The developer's tools in the window: the inspector (F1), the frame profiler (F2) and the
// recording of the session as a script (--record FILE). The window backend hands them each
// event first, tells them what the player's input became, and lets them draw over the 2D
// layer; the game never sees an event a tool takes.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmaro {

class HeadlessBackend;
class SdlWindow;
class World;
class Recorder;

struct DevToolsOptions {
  std::optional<std::filesystem::path> record_file;  // none: nothing is recorded
};

class DevTools {
 public:
  // Opens the recording, if asked, and writes the screen and device the session starts
  // with; throws std::runtime_error naming a file that cannot be written.
  DevTools(const DevToolsOptions& options, HeadlessBackend& core, SdlWindow& window);
  ~DevTools();
  DevTools(const DevTools&) = delete;
  DevTools& operator=(const DevTools&) = delete;

  void attach(World& world) { world_ = &world; }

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
  bool recording() const { return recorder_ != nullptr; }

 private:
  HeadlessBackend& core_;
  SdlWindow& window_;
  World* world_ = nullptr;
  std::unique_ptr<Recorder> recorder_;
};

}  // namespace velmaro
