// The base of every behaviour. The engine calls the hooks; a component overrides the ones
// it needs. Helpers reach the object, the world, time, scheduling and scene changes.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/object.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace velmaro {

struct TypeInfo;
struct TriggerContact;
struct Collision;
class Animator;
struct AnimatorStateInfo;
class GameTime;
struct Services;

class Component {
 public:
  static constexpr const char* kind_name = "component";

  Component() = default;
  // Copies carry the editor-set fields; a copy is a new, unstarted component.
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  // --- Hooks ---
  virtual void on_create() {}  // the object was created (or first activated)
  virtual void on_start() {}   // first enabled, before its first frame
  virtual void on_frame() {}   // every frame while enabled and active
  virtual void on_gui() {}     // every immediate-mode GUI pass
  virtual void on_trigger_enter(const TriggerContact&) {}
  virtual void on_trigger_stay(const TriggerContact&) {}
  virtual void on_trigger_leave(const TriggerContact&) {}
  virtual void on_collision_begin(const Collision&) {}
  virtual void on_state_enter(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
  virtual void on_state_leave(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
  // The application goes to the background (true) or comes back (false), as a phone app
  // does when the player switches away.
  virtual void on_application_pause(bool /*paused*/) {}
  // The object was destroyed (handles to it already read as gone, its deferred calls will
  // not run): settle what must outlive it. Not called when the world itself ends.
  virtual void on_destroy() {}

  // State for the headless dump; null adds nothing.
  virtual nlohmann::json dump_state() const;

  // --- Identity ---
  Object& object() const { return *object_; }
  World& world() const;
  const TypeInfo& type() const { return *type_; }
  const std::string& type_name() const;
  const LifeToken& life() const { return life_; }
  bool alive() const { return life_->alive; }

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  // Enabled and on an active object: it gets per-frame and GUI hooks.
  bool active_and_enabled() const { return enabled_ && object_->active(); }

  // --- Helpers for game code ---
  template <class T>
  T* find() const {
    return object_->find<T>();
  }
  template <class T>
  T& get() const {
    return object_->get<T>();
  }

  const GameTime& time() const;
  Services& services() const;

  // Calls the registered operation `name` of this component after `seconds` of game time.
  void call_later(std::string_view operation, float seconds);
  // Runs the routine until it first waits; it goes on in later frames and ends with the object.
  void start_routine(Routine routine);

  void destroy(Object& target, float delay_seconds = 0.0f);

 private:
  friend class World;
  friend class Object;
  Object* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  LifeToken life_ = std::make_shared<Life>();
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
};

// --- Component look-ups on an object; each call searches afresh ---

template <class T>
T* Object::find() const {
  for (const auto& c : components_)
    if (c->alive())
      if (auto* match = dynamic_cast<T*>(c.get())) return match;
  return nullptr;
}

template <class T>
T& Object::get() const {
  if (T* found = find<T>()) return *found;
  throw MissingReference("object \"" + name_ + "\" has no such component");
}

template <class T>
std::vector<T*> Object::find_all() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (c->alive())
      if (auto* match = dynamic_cast<T*>(c.get())) out.push_back(match);
  return out;
}

template <class T, class... Args>
T& Object::add(Args&&... args) {
  return static_cast<T&>(add_component(std::make_unique<T>(std::forward<Args>(args)...)));
}

}  // namespace velmaro
