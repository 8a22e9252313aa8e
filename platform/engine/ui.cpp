#include "platform/engine/ui.h"

#include <nlohmann/json.hpp>

#include "platform/engine/camera.h"
#include "platform/engine/character_body.h"
#include "platform/engine/log.h"
#include "platform/engine/ui_layout.h"
#include "platform/engine/world.h"
#include "platform/services/audio.h"

namespace velmaro {

nlohmann::json UiText::dump_state() const {
  return {{"text", text}};
}

void UiText::describe(TypeBuilder<UiText>& type) {
  type.field("text", &UiText::text);
}

bool UiButton::press() {
  if (!alive() || !active_and_enabled() || !interactable) return false;
  Object& bound = target.get();
  for (const auto& candidate : bound.components()) {
    if (!candidate->alive() || candidate->type_name() != component) continue;
    world().run_hook(*candidate, "button", [&] {
      world().call_operation(*candidate, operation, argument.value_or(std::string()));
    });
    return true;
  }
  log_error("button \"" + object().name() + "\": object \"" + bound.name() +
            "\" has no component " + component);
  return false;
}

void UiButton::describe(TypeBuilder<UiButton>& type) {
  type.field("target", &UiButton::target)
      .field("component", &UiButton::component)
      .field("operation", &UiButton::operation)
      .field("argument", &UiButton::argument)
      .field("interactable", &UiButton::interactable);
}

void AudioSource::play() {
  ++plays_;
  services().audio().play(object().name(), clip);
}

void AudioSource::describe(TypeBuilder<AudioSource>& type) {
  type.field("clip", &AudioSource::clip);
}

void register_engine_types(TypeRegistry& registry) {
  registry.add<UiText>("UiText");
  registry.add<UiButton>("UiButton");
  registry.add<UiLayout>("UiLayout");
  registry.add<AudioSource>("AudioSource");
  registry.add<Camera>("Camera");
  registry.add<CharacterBody>("CharacterBody");
}

}  // namespace velmaro
