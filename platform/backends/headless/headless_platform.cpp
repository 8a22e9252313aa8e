/*
 * Records what the game does with sound, buttons and the device, and reports it as JSON for a
 * script to inspect. The GUI works in passes: begin_pass takes the queued presses, each button
 * call notes itself and answers whether its label was pressed, and end_pass publishes the finished
 * list.
 */
#include "platform/backends/headless/headless_platform.h"

#include "platform/engine/log.h"

namespace velmaro {

nlohmann::json HeadlessAudio::to_json() const {
  auto plays = nlohmann::json::array();
  for (const auto& p : plays_) plays.push_back({{"source", p.source}, {"clip", p.clip}});
  return {{"master_volume", volume_}, {"plays", plays}};
}

void HeadlessGui::begin_pass() {
  // Presses queued from here on wait for the next pass, so a press lasts exactly one pass.
  pressing_ = std::exchange(queued_, {});
  drawing_.clear();
}

void HeadlessGui::end_pass() {
  // The dump reads last_pass_, so during a pass it still shows the previous complete one.
  last_pass_ = std::move(drawing_);
  drawing_.clear();
  pressing_.clear();
  skin_ = nullptr;  // each pass starts from the default skin
}

bool HeadlessGui::button(GuiRect rect, std::string_view label) {
  drawing_.push_back({rect, std::string(label), skin().button.font_size});
  // Matching is by label alone, so two buttons with the same label in one pass both report the
  // press.
  return pressing_.count(std::string(label)) != 0;
}

nlohmann::json HeadlessGui::to_json() const {
  auto buttons = nlohmann::json::array();
  for (const auto& b : last_pass_)
    buttons.push_back({{"label", b.label},
                       {"rect", {b.rect.left, b.rect.top, b.rect.width, b.rect.height}},
                       {"font_size", b.font_size}});
  return {{"buttons", buttons}};
}

HeadlessDevice::HeadlessDevice(std::vector<std::string> quality_levels, int quality_level)
    : levels_(std::move(quality_levels)), level_(quality_level) {}

void HeadlessDevice::set_quality_level(int index) {
  if (index < 0 || index >= static_cast<int>(levels_.size())) {
    log_error("there is no quality level " + std::to_string(index));
    return;
  }
  level_ = index;
}

nlohmann::json HeadlessDevice::to_json() const {
  return {{"memory_mb", memory_mb_},
          {"processors", processors_},
          {"quality_level", level_},
          {"quality_name", levels_.empty() ? "" : levels_.at(level_)}};
}

}  // namespace velmaro
