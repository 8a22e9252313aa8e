/*
 * Moves between play and pause by changing the time scale, the master volume, two canvases and two
 * cameras together, with pauseEnabled telling which side is current. The back key and the
 * application's own pause events both go through Pause and Continue. The flag
 * paused_by_background_ keeps the two sources apart, so a pause the player chose outlasts a trip
 * to the background.
 */
#include "menus/pause_script.h"

#include "ads/ad.h"
#include "menus/menu_scenes.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"
#include "platform/services/audio.h"
#include "platform/services/input.h"
#include "save_travel/save_system.h"

namespace velmaro {
namespace {

constexpr const char* kBackKey = "escape";

}  // namespace

// Hides the pause side only; the main canvas and camera stay as the scene has them.
void PauseScript::on_start() {
  canvas_pause->set_active(false);
  camera_pause->set_active(false);
  pauseEnabled = false;
}

void PauseScript::on_frame() {
  if (!services().input().key_pressed(kBackKey)) return;
  if (pauseEnabled)
    Continue();
  else
    Pause();
}

void PauseScript::on_application_pause(bool paused) {
  // If the player has already paused, the background flag stays false, and coming back leaves the
  // pause screen up.
  if (paused && !pauseEnabled) {
    Pause();
    paused_by_background_ = true;
  } else if (!paused && paused_by_background_) {
    paused_by_background_ = false;
    if (pauseEnabled) Continue();
  }
}

void PauseScript::Pause() {
  world().time().set_scale(0.0f);
  services().audio().set_master_volume(0.0f);
  canvas_main->set_active(false);
  canvas_pause->set_active(true);
  pauseEnabled = true;
  camera_main->set_active(false);
  camera_pause->set_active(true);
  // The pose is copied on each pause, because the main camera may have moved since the last one.
  camera_pause->set_position(camera_main->position());
  camera_pause->set_rotation(camera_main->rotation());
}

void PauseScript::Continue() {
  // Without this, a background pause ended by the player would leave the flag set, and the next
  // return to the foreground would end a later pause the player had chosen.
  paused_by_background_ = false;
  world().time().set_scale(1.0f);
  services().audio().set_master_volume(1.0f);
  canvas_main->set_active(true);
  canvas_pause->set_active(false);
  pauseEnabled = false;
  camera_main->set_active(true);
  camera_pause->set_active(false);
}

void PauseScript::Menu() {
  LeaveFor(kMainMenuScene);
}

void PauseScript::NewGame() {
  LeaveFor(kFirstPlayScene);
}

void PauseScript::Ads() {
  Ad::ad->ShowInterstitialFirst();
}

void PauseScript::LeaveFor(const char* scene) {
  Ad::ad->ShowInterstitialFirst();
  SaveSystem::instance->saved = false;
  // Scale and volume belong to the world and the audio service, not to the objects the scene
  // change replaces, so they are reset by hand.
  world().time().set_scale(1.0f);
  services().audio().set_master_volume(1.0f);
  world().scenes().load(scene);
}

void PauseScript::describe(TypeBuilder<PauseScript>& type) {
  type.field("canvas_main", &PauseScript::canvas_main)
      .field("canvas_pause", &PauseScript::canvas_pause)
      .field("camera_main", &PauseScript::camera_main)
      .field("camera_pause", &PauseScript::camera_pause)
      .operation("Pause", &PauseScript::Pause)
      .operation("Continue", &PauseScript::Continue)
      .operation("Menu", &PauseScript::Menu)
      .operation("NewGame", &PauseScript::NewGame)
      .operation("Ads", &PauseScript::Ads);
}

}  // namespace velmaro
