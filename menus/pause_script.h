// The pause screen. Pausing stops game time and sound and swaps the game's canvas and camera
// for the pause canvas and a pause camera that takes the main camera's pose; continuing swaps
// them back with time and sound at 1. The back key ("escape") toggles between the two, and
// is read while time stands still. Menu and NewGame leave the level after asking for an ad,
// with the return point cleared and time and sound back at 1.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"

namespace velmaro {

class PauseScript : public Component {
 public:
  Ref<Object> canvas_main;
  Ref<Object> canvas_pause;
  Ref<Object> camera_main;
  Ref<Object> camera_pause;

  // Neither looks at the current state: each applies all its steps again.
  void Pause();
  void Continue();
  void Menu();
  void NewGame();
  void Ads();

  bool paused() const { return pauseEnabled; }

  void on_start() override;
  void on_frame() override;
  // Going to the background pauses; coming back continues when the background paused it.
  void on_application_pause(bool paused) override;
  nlohmann::json dump_state() const override { return {{"pauseEnabled", pauseEnabled}}; }
  static void describe(TypeBuilder<PauseScript>& type);

 private:
  // The scene change replaces the canvases, the cameras and this component.
  void LeaveFor(const char* scene);

  bool pauseEnabled = false;
  bool paused_by_background_ = false;
};

}  // namespace velmaro
