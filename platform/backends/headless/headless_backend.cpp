#include "platform/backends/headless/headless_backend.h"

#include <iostream>

#include "platform/backends/headless/ad_script_commands.h"
#include "platform/backends/headless/backend_script_commands.h"
#include "platform/backends/headless/script_runner.h"
#include "platform/engine/scenes.h"
#include "platform/engine/ui_pointer.h"
#include "platform/engine/world.h"
#include "platform/services/preferences.h"
#include "platform/services/services.h"

namespace velmaro {

HeadlessBackend::HeadlessBackend() = default;
HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::start(const BackendSetup& setup, Services& services) {
  os_.set_data_directory(setup.data_dir);
  device_ = std::make_unique<HeadlessDevice>(setup.quality_levels, setup.quality_level);
  device_->set_profile(setup.memory_override.value_or(setup.memory_mb),
                       setup.processors_override.value_or(setup.processors));
  ads_ = std::make_unique<headless::HeadlessAds>(
      headless::load_ads_config(setup.root / "config/ads.json"));
  ad_overlay_ = headless::load_ad_overlay_config(setup.root / "config/ad_overlay.json");

  input_.set_bindings(setup.key_bindings);
  services.input_service = &input_;
  services.audio_service = &audio_;
  services.screen_service = &screen_;
  services.gui_service = &gui_;
  services.device_service = device_.get();
  services.os_service = &os_;
  services.display_ads_service = &ads_->display();
  services.video_ads_service = &ads_->video();
}

bool HeadlessBackend::to_background(bool background) {
  if (background == background_) return false;
  background_ = background;
  lifecycle_due_.push_back(background);
  return true;
}

void HeadlessBackend::begin_frame(double unscaled_now_seconds) {
  for (const bool background : std::exchange(lifecycle_due_, {})) {
    world_->application_paused(background);
    // A phone may end an app in the background without another word: what was earned is
    // written now.
    if (background) world_->services().prefs().save();
  }
  // Keys held while the last frame's scene was replaced were held through the change.
  const SceneId scene = world_->scenes().active_id();
  if (std::exchange(shown_scene_, scene) != scene) input_.hold_back_action_keys();
  input_.begin_frame();
  const ScreenSize size{screen_.width(), screen_.height()};
  for (const auto& [x, y] : std::exchange(clicks_, {})) {
    if (!headless::press_ad_overlay(ads_->screen(), ad_overlay_, size.width, size.height,
                                    unscaled_now_seconds, x, y))
      if (!press_ui_at(*world_, size, x, y)) gui_.press_at_next_pass(x, y);
  }
  ads_->begin_frame(unscaled_now_seconds);
  // Nothing moves under an ad or the pause screen, nor after it by a key held through it.
  if (ads_->screen().is_showing() || world_->time().scale() == 0.0f) input_.hold_back_action_keys();
}

void HeadlessBackend::add_script_commands(ScriptRunner& script, World&) {
  add_key_script_commands(script, input_);
  script.add("gui", {1, 1, "gui LABEL",
                     [this](const ScriptRunner::Args& a) { gui_.press_next_pass(a[0]); }});
  script.add("screen", {2, 2, "screen WIDTH HEIGHT", [this](const ScriptRunner::Args& a) {
                          const auto [width, height] = parse_screen_size(a);
                          screen_.resize(width, height);
                        }});
  add_device_script_command(script, *device_);
  script.add("look", {2, 2, "look DX DY",
                      [this](const ScriptRunner::Args& a) { input_.set_look(parse_look(a)); }});
  script.add("background", {0, 0, "background", [this](const ScriptRunner::Args&) {
                              if (!to_background(true))
                                std::cerr << "note: the game is in the background already\n";
                            }});
  script.add("foreground", {0, 0, "foreground", [this](const ScriptRunner::Args&) {
                              if (!to_background(false))
                                std::cerr << "note: the game is not in the background\n";
                            }});
  script.add("click", {2, 2, "click X Y", [this](const ScriptRunner::Args& a) {
                         click(parse_float_argument(a[0], "X"), parse_float_argument(a[1], "Y"));
                       }});
  add_ad_script_commands(script, *ads_);
  script.add("screenshot",
             {1, 1, "screenshot FILE.png", [](const ScriptRunner::Args&) {
                throw ScriptArgumentError("screenshot needs the window: nothing is drawn headless");
              }});
}

std::vector<Backend::DumpSection> HeadlessBackend::dump_sections() {
  return {{"audio", [this] { return audio_.to_json(); }},
          {"gui", [this] { return gui_.to_json(); }},
          {"device", [this] { return device_->to_json(); }},
          {"os", [this] { return os_.calls(); }},
          {"ads", [this] { return ads_->snapshot(); }}};
}

}  // namespace velmaro
