/*
 * Gives the UI components and the audio source their behaviour, and describes their fields to the
 * type registry. register_engine_types() adds each type, which runs its describe() where it has
 * one; the checks attached there vet a scene's fields as it is read. A button keeps its binding as
 * names and resolves them at each press.
 */
#include "platform/engine/ui.h"

#include <nlohmann/json.hpp>

#include "platform/engine/camera.h"
#include "platform/engine/character_body.h"
#include "platform/engine/log.h"
#include "platform/engine/ui_layout.h"
#include "platform/engine/world.h"
#include "platform/files/excerpt.h"
#include "platform/services/audio.h"
#include "platform/services/key_names.h"
#include "platform/services/sound.h"

namespace velmaro {

nlohmann::json UiText::dump_state() const {
  return {{"text", text}};
}

void UiText::describe(TypeBuilder<UiText>& type) {
  type.field("text", &UiText::text);
}

// The press sound comes before the component lookup, so it is heard even when that lookup fails.
// True means a matching component was found and its hook run.
bool UiButton::press() {
  if (!alive() || !active_and_enabled() || !interactable) return false;
  Object& bound = target.get();
  if (Sound* sound = services().sound_service) sound->play("ui_press");
  for (const auto& candidate : bound.components()) {
    // Dead components are passed over, so a later live one of the same type can take the call.
    if (!candidate->alive() || candidate->type_name() != component) continue;
    world().run_hook(*candidate, "button", [&] {
      world().call_operation(*candidate, operation, argument.value_or(std::string()));
    });
    // Leaving right after the hook keeps the loop from walking on through a list the operation may
    // have changed.
    return true;
  }
  log_error("button \"" + object().name() + "\": object \"" + bound.name() +
            "\" has no component " + component);
  return false;
}

namespace {

// A bound button must name a component its target carries and an operation of that type, so
// that a press cannot fail for want of either.
std::string check_binding(const nlohmann::json& fields, const std::string&, const SceneRefs& refs) {
  const auto target = fields.find("target");
  // A button with no target, or a null one, is accepted with its other names unchecked.
  if (target == fields.end() || !target->is_string()) return {};
  const std::string component = fields.value("component", std::string());
  const std::string operation = fields.value("operation", std::string());
  for (const TypeInfo* type : refs.component_types(target->get<std::string>())) {
    // The first match settles it, as components of one type share their operations. For a target
    // carrying only MoneySave, a wrong operation is reported below, a wrong component after the
    // loop.
    if (type->name != component) continue;
    if (type->find_operation(operation)) return {};
    return "the operation " + quoted_excerpt(operation) + " is not one of " + component;
  }
  return "the target " + quoted_excerpt(target->get<std::string>()) + " has no component " +
         quoted_excerpt(component);
}

}  // namespace

// These names are the keys used in scene files; check_binding() looks up three of them by the same
// spelling.
void UiButton::describe(TypeBuilder<UiButton>& type) {
  type.check(&check_binding)
      .field("target", &UiButton::target)
      .field("component", &UiButton::component)
      .field("operation", &UiButton::operation)
      .field("argument", &UiButton::argument)
      .field("interactable", &UiButton::interactable);
}

namespace {

// A hold control's key is one the input could ever report held.
std::string check_held_key(const nlohmann::json& fields, const std::string&, const SceneRefs&) {
  const auto key = fields.find("key");
  if (key == fields.end() || !key->is_string() || is_key_name(key->get<std::string>())) return {};
  return "\"key\" " + quoted_excerpt(key->get<std::string>()) + " names no key";
}

}  // namespace

void UiHoldKey::describe(TypeBuilder<UiHoldKey>& type) {
  type.check(&check_held_key).field("key", &UiHoldKey::key);
}

nlohmann::json UiProgressBar::dump_state() const {
  return {{"fraction", fraction}};
}

void UiProgressBar::describe(TypeBuilder<UiProgressBar>& type) {
  type.field("fraction", &UiProgressBar::fraction);
}

// Each call is counted and passed to the audio service under the object's name; the sound service
// is optional and may be null.
void AudioSource::play() {
  ++plays_;
  services().audio().play(object().name(), clip);
  if (Sound* sound = services().sound_service) sound->play(clip);
}

void AudioSource::describe(TypeBuilder<AudioSource>& type) {
  type.field("clip", &AudioSource::clip);
}

// The strings are the type names that scenes and button bindings use, so this must run before a
// scene using them is read.
void register_engine_types(TypeRegistry& registry) {
  registry.add<UiText>("UiText");
  registry.add<UiButton>("UiButton");
  registry.add<UiLayout>("UiLayout");
  registry.add<UiHoldKey>("UiHoldKey");
  registry.add<UiTouchStick>("UiTouchStick");
  registry.add<UiProgressBar>("UiProgressBar");
  registry.add<AudioSource>("AudioSource");
  registry.add<Camera>("Camera");
  registry.add<CharacterBody>("CharacterBody");
}

}  // namespace velmaro
