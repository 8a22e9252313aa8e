// The services both desktop backends share, and who may include it: the headless and the
// window backend, and the tests and programs that start them; game code reaches these only
// through platform/services/.
//
// Keys queued by a script or the window, recorded audio, a resizable screen, a GUI whose
// buttons are pressed by label or point, a device profile, an OS that records what it is
// asked, and the simulated ad networks with their overlay. Both backends run the same ones,
// so a script gives the same state in the window as headless.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/backends/backend.h"
#include "platform/backends/shared/recorded_services.h"
#include "platform/engine/object.h"
#include "platform/simulated_ads/ad_overlay.h"
#include "platform/simulated_ads/simulated_ads.h"

namespace velmaro {

class DesktopServices {
 public:
  DesktopServices();
  ~DesktopServices();

  // Makes the services and puts them into `services`, as Backend::start does.
  void start(const BackendSetup& setup, Services& services);
  void attach(World& world) { world_ = &world; }
  void begin_frame(double unscaled_now_seconds);
  bool quit_requested() const { return os_.quit_requested(); }
  // Keys, GUI presses, the screen, the device, the view's turn, going to the background and
  // back, clicks and the simulated ad networks; nothing that draws.
  void add_script_commands(ScriptRunner& script);
  std::vector<Backend::DumpSection> dump_sections();

  QueuedInput& input() { return input_; }
  RecordedAudio& audio() { return audio_; }
  SizedScreen& screen() { return screen_; }
  RecordedGui& gui() { return gui_; }
  ProfiledDevice& device() { return *device_; }
  RecordedOs& os() { return os_; }
  simulated_ads::SimulatedAds& ads() { return *ads_; }
  const simulated_ads::AdOverlayConfig& ad_overlay_config() const { return ad_overlay_; }
  // A pointer press at a pixel, handled at the start of the next frame: the ad overlay's
  // button while an ad is up, else the laid-out button or immediate-mode GUI button there.
  void click(float x, float y) { clicks_.emplace_back(x, y); }
  // The application goes to the background (true) or comes back, at the start of the next
  // frame and before its input: the game pauses or resumes, and going to the background saves
  // the store at once. False, and nothing happens, when it is there already.
  bool to_background(bool background);
  bool in_background() const { return background_; }

 private:
  // An ad that came on screen or went since the last look plays the UI's open or close.
  void sound_ad_page();

  QueuedInput input_;
  RecordedAudio audio_;
  SizedScreen screen_;
  RecordedGui gui_;
  std::unique_ptr<ProfiledDevice> device_;
  RecordedOs os_;
  std::unique_ptr<simulated_ads::SimulatedAds> ads_;
  simulated_ads::AdOverlayConfig ad_overlay_;
  World* world_ = nullptr;
  std::vector<std::pair<float, float>> clicks_;  // pointer presses due at the next frame
  std::vector<bool> lifecycle_due_;  // goings to the background (true) and back, in order
  bool background_ = false;          // where the application is once those are done
  bool ad_page_shown_ = false;       // whether an ad was on screen at the last look
  SceneId shown_scene_ = 0;          // the active scene at the last frame's start: a change
                                     // holds back the keys held through it
};

}  // namespace velmaro
