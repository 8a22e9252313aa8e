/*
 * Implements the component helpers by forwarding to the world, which is reached through the owning
 * object, so they need a component that is already attached to one.
 */
#include "platform/engine/component.h"

#include <nlohmann/json.hpp>

#include "platform/engine/type_registry.h"
#include "platform/engine/world.h"

namespace velmaro {

// The object pointer, life token and created and started flags keep their defaults, so the copy
// has its own lifetime and must be attached before use.
Component::Component(const Component& other) : type_(other.type_), enabled_(other.enabled_) {}

Component::~Component() {
  // Holders of the shared token can outlive the component; this is how they learn that it is gone.
  life_->alive = false;
}

nlohmann::json Component::dump_state() const {
  return nullptr;
}

World& Component::world() const {
  return object_->world();
}

const std::string& Component::type_name() const {
  return type_->name;
}

void Component::set_enabled(bool enabled) {
  // Setting the same value again must not notify the world a second time.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (enabled_) world().component_enabled(*this);
}

const GameTime& Component::time() const {
  return world().time();
}

Services& Component::services() const {
  return world().services();
}

void Component::call_later(std::string_view operation, float seconds) {
  // The scheduler is given an absolute game time: 2 seconds asked for at 12.5 gives 14.5. The name
  // is copied into a string of its own.
  world().scheduler().call_later(*this, std::string(operation), world().time().now() + seconds);
}

void Component::start_routine(Routine routine) {
  world().scheduler().start(*this, std::move(routine));
}

void Component::destroy(Object& target, float delay_seconds) {
  world().destroy(target, delay_seconds);
}

}  // namespace velmaro
