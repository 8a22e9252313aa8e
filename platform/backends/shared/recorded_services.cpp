/*
 * Turns requests made between frames or GUI passes into state that holds steady for one frame or
 * pass, and keeps a record of what was asked. Input and GUI presses collect in queues; the begin
 * calls swap those queues into the current sets, which the query methods then read. A GUI pass
 * gathers its buttons separately and publishes them at its end, so a dump sees a finished pass. OS
 * requests append to one ordered list, and the Android ones that yield a class or object draw
 * numbers from one shared counter.
 */
#include "platform/backends/shared/recorded_services.h"

#include "platform/engine/log.h"

namespace velmaro {

void QueuedInput::begin_frame() {
  pressed_.clear();
  // Taps are judged against the keys held before this frame's changes. A held key that is released
  // and tapped before the same frame therefore stays down one frame more without counting as a new
  // press.
  const std::set<std::string> held_before = held_;
  // Holding a key that is already held makes the insert fail, so it gives no second press.
  for (const auto& [key, down] : std::exchange(holds_queued_, {})) {
    if (!down)
      held_.erase(key);
    else if (held_.insert(key).second)
      pressed_.insert(key);
  }
  tapped_ = std::exchange(taps_queued_, {});
  for (const auto& key : tapped_)
    if (held_before.count(key) == 0) pressed_.insert(key);
  // This must follow the updates above, since it tests the new sets. A release and a new hold
  // queued before the same frame collapse into the hold, so the key never reads as up here and
  // stays held back.
  std::erase_if(held_back_, [&](const std::string& key) {
    return held_.count(key) == 0 && tapped_.count(key) == 0;
  });
}

void QueuedInput::hold_back_action_keys() {
  for (const auto& [action, keys] : bindings_.actions)
    for (const auto& key : keys)
      if (held_.count(key) != 0 || tapped_.count(key) != 0) held_back_.insert(key);
}

bool QueuedInput::action_held(std::string_view action) const {
  for (const auto& key : bindings_.keys(action))
    if (key_held(key)) return true;
  return false;
}

// Keys count one by one: if one key of the action is already held and a second goes down, the
// action reads as pressed again.
bool QueuedInput::action_pressed(std::string_view action) const {
  for (const auto& key : bindings_.keys(action))
    if (key_pressed(key)) return true;
  return false;
}

nlohmann::json RecordedAudio::to_json() const {
  auto plays = nlohmann::json::array();
  for (const auto& p : plays_) plays.push_back({{"source", p.source}, {"clip", p.clip}});
  return {{"master_volume", volume_}, {"plays", plays}};
}

void RecordedGui::begin_pass() {
  // Swapping the queue out means a press requested during this pass waits for the next one.
  pressing_ = std::exchange(queued_, {});
  pressing_points_ = std::exchange(queued_points_, {});
  drawing_.clear();
}

void RecordedGui::end_pass() {
  last_pass_ = std::move(drawing_);
  drawing_.clear();
  // Presses that matched no button are dropped here instead of carrying over.
  pressing_.clear();
  pressing_points_.clear();
  skin_ = nullptr;  // each pass starts from the default skin
}

bool RecordedGui::button(GuiRect rect, std::string_view label) {
  drawing_.push_back({rect, std::string(label), skin().button.font_size, skin().label.font_size});
  // The right and bottom edges are outside: with left 10 and width 100, x = 10 hits and x = 110
  // misses, so buttons that share an edge don't both react.
  for (const auto& [x, y] : pressing_points_)
    if (x >= rect.left && x < rect.left + rect.width && y >= rect.top && y < rect.top + rect.height)
      return true;
  return pressing_.count(std::string(label)) != 0;
}

nlohmann::json RecordedGui::to_json() const {
  auto buttons = nlohmann::json::array();
  for (const auto& b : last_pass_)
    buttons.push_back({{"label", b.label},
                       {"rect", {b.rect.left, b.rect.top, b.rect.width, b.rect.height}},
                       {"font_size", b.font_size},
                       {"label_font_size", b.label_font_size}});
  return {{"buttons", buttons}};
}

ProfiledDevice::ProfiledDevice(std::vector<std::string> quality_levels, int quality_level)
    : levels_(std::move(quality_levels)), level_(quality_level) {}

void ProfiledDevice::set_quality_level(int index) {
  // With three levels, 0 to 2 are accepted; 3 or -1 is logged and the current level stays. An
  // empty list refuses every index.
  if (index < 0 || index >= static_cast<int>(levels_.size())) {
    log_error("there is no quality level " + std::to_string(index));
    return;
  }
  level_ = index;
}

nlohmann::json ProfiledDevice::to_json() const {
  return {{"memory_mb", memory_mb_},
          {"processors", processors_},
          {"quality_level", level_},
          {"quality_name", levels_.empty() ? "" : levels_.at(level_)}};
}

namespace {

nlohmann::json arguments_json(const AndroidArguments& arguments) {
  auto out = nlohmann::json::array();
  for (const auto& argument : arguments) {
    // Text goes in as a plain string and an object as {"handle": 3}, so the two can't be confused
    // in the dump.
    if (const auto* text = std::get_if<std::string>(&argument))
      out.push_back(*text);
    else
      out.push_back({{"handle", std::get<AndroidObject>(argument).handle}});
  }
  return out;
}

}  // namespace

AndroidClass RecordedOs::find_class(const std::string& name) {
  const AndroidClass found{next_handle_++, name};
  calls_.push_back({{"android", "find_class"}, {"class", name}, {"handle", found.handle}});
  return found;
}

AndroidObject RecordedOs::create_object(const std::string& class_name,
                                        const AndroidArguments& arguments) {
  const AndroidObject made{next_handle_++};
  calls_.push_back({{"android", "create_object"},
                    {"class", class_name},
                    {"arguments", arguments_json(arguments)},
                    {"handle", made.handle}});
  return made;
}

std::string RecordedOs::static_string(const AndroidClass& type, const std::string& field) {
  std::string value = type.name + "." + field;
  calls_.push_back(
      {{"android", "static_string"}, {"class", type.name}, {"field", field}, {"value", value}});
  return value;
}

AndroidObject RecordedOs::static_object(const AndroidClass& type, const std::string& field) {
  // Each read takes a new number, so reading the same field twice gives two different handles.
  const AndroidObject value{next_handle_++};
  calls_.push_back({{"android", "static_object"},
                    {"class", type.name},
                    {"field", field},
                    {"handle", value.handle}});
  return value;
}

void RecordedOs::check_target(const AndroidObject& target, const std::string& method) const {
  // Numbers are handed out upwards from 1, so a range test is enough: when the next is 4, handles
  // 1 to 3 pass while 0 and 4 throw.
  if (target.handle == 0 || target.handle >= next_handle_)
    throw AndroidError("cannot call \"" + method + "\": handle " + std::to_string(target.handle) +
                       " names no instance");
}

void RecordedOs::call(const AndroidObject& target, const std::string& method,
                      const AndroidArguments& arguments) {
  check_target(target, method);
  calls_.push_back({{"android", "call"},
                    {"target", target.handle},
                    {"method", method},
                    {"arguments", arguments_json(arguments)}});
}

AndroidObject RecordedOs::call_object(const AndroidObject& target, const std::string& method,
                                      const AndroidArguments& arguments) {
  // Checking first means a refused call neither uses up a number nor leaves a record, so later
  // handles don't shift.
  check_target(target, method);
  const AndroidObject result{next_handle_++};
  calls_.push_back({{"android", "call_object"},
                    {"target", target.handle},
                    {"method", method},
                    {"arguments", arguments_json(arguments)},
                    {"handle", result.handle}});
  return result;
}

}  // namespace velmaro
