// Changing a live component's editor field by hand (the inspector, a script's `set`), through
// the same reflection table as scene loading: what a scene file could not set is refused with
// the field's own message. A reference names a live object, whose name must be unique.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace velmaro {

class World;
class Component;
struct FieldInfo;

// The value typed as text: strings as they are, references by object name (empty for none),
// anything else as JSON, where a bare word stays a word (the name of a kind, or a mistake the
// field's check names).
nlohmann::json field_value_from_text(const FieldInfo& field, const std::string& text);
// The field's current value as that text.
std::string field_text(const FieldInfo& field, const Component& component);

// Sets the field, or leaves it as it was and returns what is wrong ("MoneySave.pox: expected
// an integer"); empty on success.
std::string set_live_field(World& world, Component& component, const FieldInfo& field,
                           const nlohmann::json& value);

}  // namespace velmaro
