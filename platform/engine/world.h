// The world: every object, the frame loop, game time, deferred work and scenes.
//
// One frame, in this order:
//   1. advance time (real step clamped to kMaxFrameSeconds, scaled by the time scale)
//   2. frame-start listeners (services deliver queued events here)
//   3. start pending components (first-enabled hooks)
//   4. fixed physics steps due (0.02 s of game time each, at most kMaxPhysicsStepsPerFrame);
//      trigger and collision hooks run inside them
//   5. per-frame hooks
//   6. due deferred calls and resumed routines (seconds and next-frame waits)
//   7. GUI pass
//   8. due delayed destructions
//   9. end-of-frame routines
//  10. scene changes asked for during the frame, background loads and unloads coming due
//  11. destroyed objects freed
// Components start before the physics step so that every trigger hook sees started state.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/contact.h"
#include "platform/engine/game_time.h"
#include "platform/engine/object.h"
#include "platform/engine/random.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/type_registry.h"
#include "platform/engine/world_observer.h"
#include "platform/services/services.h"

namespace velmaro {

class Scenes;
class Camera;

class World {
 public:
  World(const TypeRegistry& types, Services& services);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  const TypeRegistry& types() const { return types_; }
  Services& services() const { return services_; }
  GameTime& time() { return time_; }
  const GameTime& time() const { return time_; }
  Scenes& scenes() { return *scenes_; }
  Scheduler& scheduler() { return scheduler_; }
  Random& random() { return random_; }

  // --- Objects ---
  // A new root object in the active scene (or under `parent`, in the parent's scene).
  Object& create_object(std::string name, Object* parent = nullptr);
  // Copies the object with its components and children; references into the copied
  // subtree point at the copies. The copy is a root of the active scene at the given pose.
  Object& clone(const Object& original, vec3 position, quat rotation);
  // At once when delay is 0; otherwise after `delay` game seconds. A second delayed request
  // for an object already waiting changes nothing.
  void destroy(Object& object, float delay = 0.0f);
  // Live objects in creation order.
  std::vector<Object*> objects() const;
  // The first live object of that name, or null.
  Object* find_object(std::string_view name) const;
  Camera* main_camera() const;

  // A component of type T (which must be registered) added to `object`.
  template <class T>
  T& add(Object& object) {
    return static_cast<T&>(add_component(object, types_.of<T>()));
  }
  Component& add_component(Object& object, const TypeInfo& type);
  Component& attach_component(Object& object, std::unique_ptr<Component> component,
                              const TypeInfo& type);

  // --- The frame ---
  void run_frame(float real_seconds);
  // Tells every started, enabled component that the application went to the background or
  // came back.
  void application_paused(bool paused);
  void on_frame_start(std::function<void()> listener) {
    frame_start_.push_back(std::move(listener));
  }
  // Hears every collision the simulation reports, after the components of `self` did.
  void on_collision(std::function<void(Object& self, const Collision&)> listener) {
    collision_listeners_.push_back(std::move(listener));
  }
  void set_simulation(Simulation* simulation) { simulation_ = simulation; }
  Simulation* simulation() const { return simulation_; }
  void add_observer(WorldObserver* observer) { observers_.push_back(observer); }

  // Runs one hook of one component; whatever it throws is logged with object, component
  // and hook, and the caller goes on with the next handler.
  template <class F>
  void run_hook(Component& component, const char* hook, F&& body) {
    const auto started =
        hook_timer_ ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
    try {
      body();
    } catch (const MissingReference& error) {
      report_hook_failure(component, hook, missing_reference_message(component, error).c_str());
    } catch (const std::exception& error) {
      report_hook_failure(component, hook, error.what());
    } catch (...) {
      report_hook_failure(component, hook, "unknown error");
    }
    if (hook_timer_) hook_timer_->add(component.type(), std::chrono::steady_clock::now() - started);
  }

  // Profiling: when set, every hook's wall time is added up by component type.
  struct HookTimer {
    virtual ~HookTimer() = default;
    virtual void add(const TypeInfo& type, std::chrono::steady_clock::duration spent) = 0;
  };
  void set_hook_timer(HookTimer* timer) { hook_timer_ = timer; }
  HookTimer* hook_timer() const { return hook_timer_; }
  void report_hook_failure(const Component& component, const char* hook, const char* what) const;
  // What a missing reference was: with the field and the scene file when the handle read is
  // one of the component's editor fields ("unset object in field "target" (scenes/City.json)").
  std::string missing_reference_message(const Component& component,
                                        const MissingReference& error) const;

  enum class TriggerPhase { enter, stay, leave };
  void deliver_trigger(Object& self, TriggerPhase phase, Object& other);
  void deliver_collision(Object& self, const Collision& collision);

  // Calls operation `name` (with its argument when it takes one) through the type table.
  // Returns false, and logs, when the component has no such operation.
  bool call_operation(Component& component, std::string_view name,
                      const std::string& argument = {});

  // --- Used by the scene loader and by objects ---
  // An object whose hooks wait for finish_building, so that a scene's references are all set
  // before any of its components is created.
  Object& create_unbuilt_object(std::string name, Object* parent, SceneId scene);
  void finish_building(const std::vector<Object*>& built);
  void activation_changed(Object& object);
  void component_enabled(Component& component);
  SceneId kept_scene() const { return 0; }
  void move_to_scene(Object& root, SceneId scene);
  void destroy_scene_objects(SceneId scene);
  // Marks every destroyed object free; runs at the end of a frame.
  void sweep();

 private:
  void run_created_hooks(Object& object, bool queue_starts = true);
  void start_pending();
  void run_frame_hooks();
  void run_gui_pass();
  void destroy_now(Object& object);
  Object& clone_subtree(const Object& original, Object* parent, CloneMap& map,
                        std::vector<Object*>& made);

  const TypeRegistry& types_;
  Services& services_;
  GameTime time_;
  Scheduler scheduler_;
  Random random_;
  std::unique_ptr<Scenes> scenes_;
  std::uint64_t next_object_id_ = 1;
  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<Component*> components_;
  std::vector<Ref<Component>> pending_start_;
  std::vector<std::function<void()>> frame_start_;
  std::vector<std::function<void(Object&, const Collision&)>> collision_listeners_;
  std::vector<WorldObserver*> observers_;
  Simulation* simulation_ = nullptr;
  HookTimer* hook_timer_ = nullptr;
  double physics_lag_ = 0.0;
  bool has_destroyed_ = false;
};

}  // namespace velmaro
