// The headless backend: simple services a script drives and the dump shows, the simulated ad
// networks, and nothing drawn. Runs are exact: the same script gives the same state.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/backends/backend.h"
#include "platform/backends/headless/ad_overlay.h"
#include "platform/backends/headless/headless_ads.h"
#include "platform/backends/headless/headless_platform.h"
#include "platform/engine/object.h"

namespace velmaro {

class HeadlessBackend final : public Backend {
 public:
  HeadlessBackend();
  ~HeadlessBackend() override;

  std::string_view name() const override { return "headless"; }
  void start(const BackendSetup& setup, Services& services) override;
  void attach(World& world) override { world_ = &world; }
  void stop() override {}
  void begin_frame(double unscaled_now_seconds) override;
  void end_frame(World&) override {}
  bool quit_requested() const override { return os_.quit_requested(); }
  void add_script_commands(ScriptRunner& script, World& world) override;
  std::vector<DumpSection> dump_sections() override;

  HeadlessInput& input() { return input_; }
  HeadlessAudio& audio() { return audio_; }
  HeadlessScreen& screen() { return screen_; }
  HeadlessGui& gui() { return gui_; }
  HeadlessDevice& device() { return *device_; }
  HeadlessOs& os() { return os_; }
  headless::HeadlessAds& ads() { return *ads_; }
  const headless::AdOverlayConfig& ad_overlay_config() const { return ad_overlay_; }
  // A pointer press at a pixel, handled at the start of the next frame: the ad overlay's
  // button while an ad is up, else the laid-out button or immediate-mode GUI button there.
  void click(float x, float y) { clicks_.emplace_back(x, y); }
  // The application goes to the background (true) or comes back, at the start of the next
  // frame and before its input: the game pauses or resumes, and going to the background saves
  // the store at once. False, and nothing happens, when it is there already.
  bool to_background(bool background);
  bool in_background() const { return background_; }

 private:
  HeadlessInput input_;
  HeadlessAudio audio_;
  HeadlessScreen screen_;
  HeadlessGui gui_;
  std::unique_ptr<HeadlessDevice> device_;
  HeadlessOs os_;
  std::unique_ptr<headless::HeadlessAds> ads_;
  headless::AdOverlayConfig ad_overlay_;
  World* world_ = nullptr;
  std::vector<std::pair<float, float>> clicks_;  // pointer presses due at the next frame
  std::vector<bool> lifecycle_due_;  // goings to the background (true) and back, in order
  bool background_ = false;          // where the application is once those are done
  SceneId shown_scene_ = 0;          // the active scene at the last frame's start: a change
                                     // holds back the keys held through it
};

}  // namespace velmaro
