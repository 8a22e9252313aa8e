/*
 * Owns the services that the desktop backends share and runs their frame. start() must come before
 * the script commands are added, as they refer to the device and ads made there, and attach()
 * before the first frame, which uses the world. Clicks and moves to or from the background are
 * queued as they arrive and handled in begin_frame(), so a script's and a window's requests take
 * effect at the same point of a frame.
 */
#include "platform/backends/shared/desktop_services.h"

#include <iostream>

#include "platform/engine/scenes.h"
#include "platform/engine/ui_pointer.h"
#include "platform/engine/world.h"
#include "platform/files/excerpt.h"
#include "platform/harness/backend_script_commands.h"
#include "platform/harness/script_runner.h"
#include "platform/services/key_names.h"
#include "platform/services/preferences.h"
#include "platform/services/services.h"
#include "platform/services/sound.h"
#include "platform/simulated_ads/ad_script_commands.h"

namespace velmaro {
namespace {

// Returns the argument itself once it is known to name a key; otherwise the script command fails
// before the input is touched.
const std::string& key_argument(const ScriptRunner::Args& a) {
  if (!is_key_name(a[0]))
    throw ScriptArgumentError(quoted_excerpt(a[0]) +
                              " names no key: a key is one character as it types (\"w\", \"1\") or "
                              "a name such as escape, space, shift, enter, up or f1");
  return a[0];
}

// key NAME (down for one frame), hold NAME, release NAME.
void add_key_script_commands(ScriptRunner& script, QueuedInput& input) {
  // These commands keep a reference to the input, so it has to outlive the script runner's use of
  // them.
  script.add("key", {1, 1, "key NAME", [&input](const ScriptRunner::Args& a) {
                       input.press_next_frame(key_argument(a));
                     }});
  script.add("hold", {1, 1, "hold KEY",
                      [&input](const ScriptRunner::Args& a) { input.hold(key_argument(a)); }});
  script.add("release", {1, 1, "release KEY", [&input](const ScriptRunner::Args& a) {
                           input.release(key_argument(a));
                         }});
  script.add("input", {1, 1, "input keys|pad|touch", [&input](const ScriptRunner::Args& a) {
                         if (a[0] == "keys")
                           input.set_last_device(InputDevice::keys);
                         else if (a[0] == "pad")
                           input.set_last_device(InputDevice::pad);
                         else if (a[0] == "touch")
                           input.set_last_device(InputDevice::touch);
                         else
                           throw ScriptArgumentError("input: " + quoted_excerpt(a[0]) +
                                                     " is not keys, pad or touch");
                       }});
}

// device memory=MB cpus=N
void add_device_script_command(ScriptRunner& script, ProfiledDevice& device) {
  script.add("device", {1, 2, "device memory=MB cpus=N", [&device](const ScriptRunner::Args& a) {
                          // Starts from the present profile, so a word left out keeps its value:
                          // "device cpus=4" changes the processors and leaves the memory alone.
                          int memory = device.system_memory_mb();
                          int cpus = device.processor_count();
                          for (const auto& word : a) {
                            // rfind with position 0 matches only at the start of the word, and
                            // substr(7) skips the seven characters of "memory=".
                            if (word.rfind("memory=", 0) == 0)
                              memory = parse_int_argument(word.substr(7), "memory");
                            else if (word.rfind("cpus=", 0) == 0)
                              cpus = parse_int_argument(word.substr(5), "cpus");
                            else
                              throw ScriptArgumentError("expected memory=MB or cpus=N, not " +
                                                        quoted_excerpt(word));
                          }
                          if (memory <= 0 || cpus <= 0)
                            throw ScriptArgumentError("memory and cpus must be positive");
                          // Reached only when every word has parsed and both numbers are positive,
                          // so a bad command leaves the profile unchanged.
                          device.set_profile(memory, cpus);
                        }});
}

}  // namespace

DesktopServices::DesktopServices() = default;
DesktopServices::~DesktopServices() = default;

// Fills `services` with plain pointers to objects this class owns, so it must outlive their use.
void DesktopServices::start(const BackendSetup& setup, Services& services) {
  os_.set_data_directory(setup.data_dir);
  device_ = std::make_unique<ProfiledDevice>(setup.quality_levels, setup.quality_level);
  // Each override stands in for its own value only; memory can be overridden while the processor
  // count stays the setup's.
  device_->set_profile(setup.memory_override.value_or(setup.memory_mb),
                       setup.processors_override.value_or(setup.processors));
  ads_ = std::make_unique<simulated_ads::SimulatedAds>(
      simulated_ads::load_ads_config(setup.root / "config/ads.json"));
  ad_overlay_ = simulated_ads::load_ad_overlay_config(setup.root / "config/ad_overlay.json");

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

// The flag changes at once but the world is told at the next frame. Going to the background and
// back between two frames therefore queues true, then false, and the game sees both in order.
bool DesktopServices::to_background(bool background) {
  if (background == background_) return false;
  background_ = background;
  lifecycle_due_.push_back(background);
  return true;
}

// Plays a sound only when the ad's visibility differs from the last look, so calling it several
// times a frame is harmless. The new state is kept even if there is no sound service.
void DesktopServices::sound_ad_page() {
  const bool shown = ads_->screen().is_showing();
  if (shown == ad_page_shown_) return;
  ad_page_shown_ = shown;
  if (Sound* sound = world_->services().sound_service) sound->play(shown ? "ad_open" : "ad_close");
}

void DesktopServices::begin_frame(double unscaled_now_seconds) {
  // Shown by the game in the last frame, or ended by the script since.
  sound_ad_page();
  // The exchange empties the queue before the loop runs, so a change requested from within a
  // callback waits for the next frame instead of altering the list being walked.
  for (const bool background : std::exchange(lifecycle_due_, {})) {
    world_->application_paused(background);
    // A phone may end an app in the background without another word: what was earned is
    // written now.
    if (background) world_->services().prefs().save();
  }
  // Keys held while the last frame's scene was replaced were held through the change.
  const SceneId scene = world_->scenes().active_id();
  // Stores the new id in the same step as comparing it, so each change of scene holds the keys
  // back once.
  if (std::exchange(shown_scene_, scene) != scene) input_.hold_back_action_keys();
  input_.begin_frame();
  const ScreenSize size{screen_.width(), screen_.height()};
  // Each click goes to the first taker: the ad overlay, then the laid-out UI, and last the
  // immediate-mode GUI, which gets the point at its next pass.
  for (const auto& [x, y] : std::exchange(clicks_, {})) {
    if (!simulated_ads::press_ad_overlay(ads_->screen(), ad_overlay_, size.width, size.height,
                                         unscaled_now_seconds, x, y))
      if (!press_ui_at(*world_, size, x, y)) gui_.press_at_next_pass(x, y);
  }
  // Runs after the clicks, so the ads' frame already includes a press on the overlay. The second
  // look that follows sounds an ad opened or closed by either in this frame, not the next.
  ads_->begin_frame(unscaled_now_seconds);
  sound_ad_page();
  // Nothing moves under an ad or the pause screen, nor after it by a key held through it.
  if (ads_->screen().is_showing() || world_->time().scale() == 0.0f) input_.hold_back_action_keys();
}

// Commands act on the same queues and services as real input does: "click" goes through click(),
// as a pointer press would, and is handled at the next frame.
void DesktopServices::add_script_commands(ScriptRunner& script) {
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
                              // A repeated request only prints a note and the script goes on,
                              // unlike a malformed argument, which throws.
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
}

// Each section is a function that reads its service when called, so a dump shows the state at that
// moment; this object must still exist then, and start() must have made the device and the ads.
std::vector<Backend::DumpSection> DesktopServices::dump_sections() {
  return {{"audio", [this] { return audio_.to_json(); }},
          {"gui", [this] { return gui_.to_json(); }},
          {"device", [this] { return device_->to_json(); }},
          {"os", [this] { return os_.calls(); }},
          {"ads", [this] { return ads_->snapshot(); }}};
}

}  // namespace velmaro
