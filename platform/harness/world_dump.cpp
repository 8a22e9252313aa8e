/*
 * Gathers the world's state into one JSON value and provides two further steps for printing it.
 * The steps are separate: dump_world leaves floats widened to doubles, so a caller that wants
 * short numbers runs shorten_floats on the dump before dump_line.
 */
#include "platform/harness/world_dump.h"

#include <cstdlib>

#include "platform/engine/scenes.h"
#include "platform/engine/ui.h"
#include "platform/engine/ui_layout.h"
#include "platform/engine/world.h"
#include "platform/services/screen.h"
#include "platform/services/services.h"
#include "platform/text/float_chars.h"

namespace velmaro {
namespace {

const char* operation_kind(SceneOperation::Kind kind) {
  switch (kind) {
    case SceneOperation::Kind::load:
      return "load";
    case SceneOperation::Kind::additive_load:
      return "additive load";
    case SceneOperation::Kind::unload:
      return "unload";
  }
  return "";
}

}  // namespace

nlohmann::json dump_world(World& world) {
  nlohmann::json out;
  out["frame"] = world.time().frame_count();
  out["time"] = world.time().now();
  out["time_scale"] = world.time().scale();
  out["scenes"] = world.scenes().loaded_names();
  out["active_scene"] = world.scenes().active_name();
  auto loading = nlohmann::json::array();
  for (const auto& op : world.scenes().operations())
    loading.push_back({{"scene", op->scene()},
                       {"kind", operation_kind(op->kind())},
                       {"progress", op->progress()}});
  out["loading"] = loading;

  const Screen* screen = world.services().screen_service;
  // Without a screen service the rects are worked out for a screen of 0 by 0.
  const ScreenSize screen_size{screen ? screen->width() : 0, screen ? screen->height() : 0};
  auto objects = nlohmann::json::array();
  for (Object* object : world.objects()) {
    const vec3 p = object->position();
    const vec3 r = object->euler_angles();
    nlohmann::json entry = {{"name", object->name()},
                            {"scene", world.scenes().name_of(object->scene())},
                            {"active", object->active()},
                            {"position", {p.x, p.y, p.z}},
                            {"rotation", {r.x, r.y, r.z}}};
    // Tag, text, rect and components are written only when there is something to tell, so a reader
    // of the dump must allow for each of these keys being absent.
    if (object->tag() != "Untagged") entry["tag"] = object->tag();
    if (const auto* text = object->find<UiText>()) entry["text"] = text->text;
    if (const auto rect = ui_rect(*object, screen_size))
      entry["rect"] = {rect->left, rect->top, rect->width, rect->height};
    nlohmann::json states = nlohmann::json::object();
    for (const auto& component : object->components()) {
      // UiText is passed over because the entry carries its text under a key of its own.
      if (!component->alive() || dynamic_cast<const UiText*>(component.get())) continue;
      nlohmann::json state = component->dump_state();
      // A null state means the component has nothing to report, and it gets no key.
      if (!state.is_null()) states[component->type_name()] = std::move(state);
    }
    if (!states.empty()) entry["components"] = std::move(states);
    objects.push_back(std::move(entry));
  }
  out["objects"] = std::move(objects);
  return out;
}

void shorten_floats(nlohmann::json& value) {
  // Objects and arrays are walked in place, down to their numbers; integers and other values are
  // left alone.
  if (value.is_structured()) {
    for (auto& element : value) shorten_floats(element);
    return;
  }
  if (!value.is_number_float()) return;
  const double d = value.get<double>();
  const float f = static_cast<float>(d);
  // A double that no float equals keeps its digits. The double 0.1 is such a value, so a second
  // pass over a shortened dump does not change it again.
  if (static_cast<double>(f) != d) return;
  // The float nearest 0.1 widens to 0.10000000149011612. Its shortest text is 0.1, and reading
  // that back as a double gives a value the JSON writer prints as 0.1.
  value = std::strtod(shortest_float_text(f).c_str(), nullptr);
}

std::string dump_line(const nlohmann::json& dump) {
  // The -1 keeps everything on one line, and the false leaves valid non-ASCII characters
  // unescaped.
  return dump.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace velmaro
