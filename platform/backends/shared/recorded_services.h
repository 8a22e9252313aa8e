// The simple services both desktop backends run: keys queued by a script or the window,
// recorded audio, a screen of a set size, a GUI whose buttons are pressed by label or point,
// a device profile and an OS that records what it is asked. Each can describe itself for the
// dump.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/audio.h"
#include "platform/services/device.h"
#include "platform/services/gui.h"
#include "platform/services/input.h"
#include "platform/services/os.h"
#include "platform/services/screen.h"

namespace velmaro {

class QueuedInput final : public Input {
 public:
  // Which keys stand for the game's actions and the move axis.
  void set_bindings(KeyBindings bindings) { bindings_ = std::move(bindings); }
  // Degrees the view turns in each frame from the next one on, until set again.
  void set_look(glm::vec2 degrees_per_frame) { look_ = degrees_per_frame; }
  // The key goes down at the start of the next frame and is up again the frame after.
  void press_next_frame(const std::string& key) { taps_queued_.insert(key); }
  // The key goes down at the start of the next frame and stays down until released; a
  // release goes up at the start of the next frame. The last request before a frame wins.
  void hold(const std::string& key) { holds_queued_[key] = true; }
  void release(const std::string& key) { holds_queued_[key] = false; }
  void begin_frame();
  // Every key of the bindings' actions that is down now reads as up until it is released and
  // pressed again: a page over the game (an ad, the pause screen, a scene change) takes the
  // keys held through it, so that nothing moves under it or walks on by itself after it.
  void hold_back_action_keys();
  bool key_pressed(std::string_view key) const override {
    const std::string name(key);
    return pressed_.count(name) != 0 && held_back_.count(name) == 0;
  }
  bool key_held(std::string_view key) const override {
    const std::string name(key);
    return (held_.count(name) != 0 || tapped_.count(name) != 0) && held_back_.count(name) == 0;
  }

  bool action_held(std::string_view action) const override;
  bool action_pressed(std::string_view action) const override;
  glm::vec2 move_axis() const override { return move_axis_from_keys(*this, bindings_); }
  glm::vec2 look_axis() const override { return look_; }
  InputDevice last_device() const override { return device_; }
  void set_last_device(InputDevice device) { device_ = device; }

 private:
  KeyBindings bindings_;
  glm::vec2 look_{0.0f, 0.0f};
  InputDevice device_ = InputDevice::keys;
  std::set<std::string> taps_queued_;
  std::map<std::string, bool> holds_queued_;
  std::set<std::string> tapped_;     // down for this frame only
  std::set<std::string> held_;       // down until released
  std::set<std::string> pressed_;    // went down this frame
  std::set<std::string> held_back_;  // down, but read as up until released
};

class RecordedAudio final : public Audio {
 public:
  struct Play {
    std::string source;
    std::string clip;
  };
  float master_volume() const override { return volume_; }
  void set_master_volume(float volume) override { volume_ = volume; }
  void play(const std::string& source, const std::string& clip) override {
    plays_.push_back({source, clip});
  }
  const std::vector<Play>& plays() const { return plays_; }
  nlohmann::json to_json() const;

 private:
  float volume_ = 1.0f;
  std::vector<Play> plays_;
};

class SizedScreen final : public Screen {
 public:
  int width() const override { return width_; }
  int height() const override { return height_; }
  void resize(int width, int height) {
    width_ = width;
    height_ = height;
  }

 private:
  int width_ = 1920;
  int height_ = 1080;
};

class RecordedGui final : public Gui {
 public:
  struct Button {
    GuiRect rect;
    std::string label;
    int font_size;        // the skin's button style when it was drawn
    int label_font_size;  // the skin's label style when it was drawn
  };
  // Every button with this label drawn in the next GUI pass reports a press.
  void press_next_pass(const std::string& label) { queued_.insert(label); }
  // Every button drawn over this point in the next GUI pass reports a press.
  void press_at_next_pass(float x, float y) { queued_points_.emplace_back(x, y); }

  void begin_pass() override;
  void end_pass() override;
  GuiSkin& skin() override { return skin_ ? *skin_ : default_skin_; }
  void set_skin(GuiSkin* skin) override { skin_ = skin; }
  bool button(GuiRect rect, std::string_view label) override;
  // The buttons of the last finished pass.
  const std::vector<Button>& last_pass() const { return last_pass_; }
  nlohmann::json to_json() const;

 private:
  GuiSkin default_skin_;
  GuiSkin* skin_ = nullptr;
  std::set<std::string> queued_;
  std::set<std::string> pressing_;
  std::vector<std::pair<float, float>> queued_points_;
  std::vector<std::pair<float, float>> pressing_points_;
  std::vector<Button> drawing_;
  std::vector<Button> last_pass_;
};

class ProfiledDevice final : public Device {
 public:
  explicit ProfiledDevice(std::vector<std::string> quality_levels, int quality_level);
  int system_memory_mb() const override { return memory_mb_; }
  int processor_count() const override { return processors_; }
  void set_profile(int memory_mb, int processors) {
    memory_mb_ = memory_mb;
    processors_ = processors;
  }
  const std::vector<std::string>& quality_level_names() const override { return levels_; }
  int quality_level() const override { return level_; }
  void set_quality_level(int index) override;
  nlohmann::json to_json() const;

 private:
  std::vector<std::string> levels_;
  int level_;
  int memory_mb_ = 4096;
  int processors_ = 8;
};

// Records every request in order. The Android bridge hands out handles 1, 2, ... to classes
// and instances in the order they are made, reads a static string as "CLASS.FIELD", and refuses
// a call on the null or an unknown instance, as the device would.
class RecordedOs final : public Os, private AndroidBridge {
 public:
  void open_url(const std::string& url) override { calls_.push_back({{"open_url", url}}); }
  void quit() override {
    quit_requested_ = true;
    calls_.push_back({{"quit", true}});
  }
  bool runs_in_editor() const override { return in_editor_; }
  void set_runs_in_editor(bool in_editor) { in_editor_ = in_editor; }
  bool quit_requested() const { return quit_requested_; }
  std::filesystem::path data_directory() const override { return data_directory_; }
  void set_data_directory(std::filesystem::path directory) {
    data_directory_ = std::move(directory);
  }
  AndroidBridge& android() override { return *this; }
  // Every request in order, for the dump; other OS features append here too.
  void record(nlohmann::json call) { calls_.push_back(std::move(call)); }
  const nlohmann::json& calls() const { return calls_; }

 private:
  AndroidClass find_class(const std::string& name) override;
  AndroidObject create_object(const std::string& class_name,
                              const AndroidArguments& arguments) override;
  std::string static_string(const AndroidClass& type, const std::string& field) override;
  AndroidObject static_object(const AndroidClass& type, const std::string& field) override;
  void call(const AndroidObject& target, const std::string& method,
            const AndroidArguments& arguments) override;
  AndroidObject call_object(const AndroidObject& target, const std::string& method,
                            const AndroidArguments& arguments) override;
  void check_target(const AndroidObject& target, const std::string& method) const;

  bool in_editor_ = false;
  bool quit_requested_ = false;
  std::filesystem::path data_directory_;
  std::uint64_t next_handle_ = 1;
  nlohmann::json calls_ = nlohmann::json::array();
};

}  // namespace velmaro
