/*
 * Turns typed text into a JSON value, checks it against the field's codec and assigns it to a
 * running component. The scene-loading codecs are reused by giving them a lookup over the world's
 * objects in which names take the place of ids. The reverse path dumps a field and renders it as
 * editable text.
 */
#include "platform/engine/live_edit.h"

#include "platform/engine/world.h"
#include "platform/files/excerpt.h"
#include "platform/files/json_document.h"

namespace velmaro {
namespace {

bool is_reference(const FieldInfo& field) {
  return field.type == "object reference" || field.type == "component reference";
}

bool is_text(const FieldInfo& field) {
  return field.type == "string" || field.type == "string or null";
}

// Live objects by name, standing in for a scene file's ids.
class LiveObjects final : public SceneRefs {
 public:
  explicit LiveObjects(const World& world) : world_(world) {}

  // Scans all the world's objects and returns null both when the name is missing and when it
  // occurs twice, so an ambiguous name cannot pick an arbitrary object.
  Object* unique(const std::string& name) const {
    Object* found = nullptr;
    for (Object* object : world_.objects()) {
      if (object->name() != name) continue;
      if (found) return nullptr;
      found = object;
    }
    return found;
  }
  bool has_object(const std::string& name) const override { return unique(name) != nullptr; }
  bool object_has(const std::string& name,
                  const std::function<bool(const Component&)>& matches) const override {
    const Object* object = unique(name);
    if (!object) return false;
    for (const auto& component : object->components())
      if (component->alive() && matches(*component)) return true;
    return false;
  }
  Object* object(const std::string& name) const override { return unique(name); }

 private:
  const World& world_;
};

// The names a value refers to, to say which are missing or not unique.
void collect_names(const nlohmann::json& value, std::vector<std::string>& names) {
  // Nulls add nothing, since an empty reference names no object; lists are followed to any depth.
  if (value.is_string()) names.push_back(value.get<std::string>());
  if (value.is_array())
    for (const auto& element : value) collect_names(element, names);
}

}  // namespace

nlohmann::json field_value_from_text(const FieldInfo& field, const std::string& text) {
  // Text fields skip JSON parsing, so typing 12 or true into one gives that string, not a number
  // or a boolean.
  if (is_text(field)) return text;
  if (is_reference(field)) return text.empty() ? nlohmann::json(nullptr) : nlohmann::json(text);
  try {
    return parse_json(text, "");
  } catch (const JsonError&) {
    // Text that is not JSON becomes a string, which lets the field's own check judge it: an
    // integer field answers "expected an integer".
    return text;
  }
}

std::string field_text(const FieldInfo& field, const Component& component) {
  const nlohmann::json value = field.dump(component);
  if (value.is_string()) return value.get<std::string>();
  // An empty reference shows as empty text, which `field_value_from_text` reads back as null.
  if (value.is_null() && (is_reference(field) || is_text(field))) return {};
  return value.dump();
}

std::string set_live_field(World& world, Component& component, const FieldInfo& field,
                           const nlohmann::json& value) {
  const std::string where = component.type_name() + "." + field.name + ": ";
  const LiveObjects live(world);
  // Searching for the word also catches lists of references, which `is_reference` does not match.
  // The lookup fails alike for missing and repeated names, so this pass tells them apart before
  // the codec's more general message.
  if (field.type.find("reference") != std::string::npos) {
    std::vector<std::string> names;
    collect_names(value, names);
    for (const auto& name : names) {
      if (live.unique(name)) continue;
      const bool any = world.find_object(name) != nullptr;
      return where + (any ? "more than one object is named " : "no object is named ") +
             quoted_excerpt(name);
    }
  }
  // The check comes before the assignment, so a refused value leaves the field untouched.
  if (const std::string error = field.check(value, live); !error.empty()) return where + error;
  field.assign(component, value, live);
  return {};
}

}  // namespace velmaro
