/*
 * Owns the objects in creation order and carries their components through creation, start, frames
 * and destruction. Assembly comes first and hooks second: objects are linked while unbuilt, then
 * finish_building runs their created hooks and queues their starts, which start_pending drains.
 * The passes of a frame walk a flat list of raw component pointers, while the memory belongs to
 * the objects. Destruction therefore only marks things dead, and sweep frees them once the frame's
 * passes are over. Component hooks go through run_hook, so one that throws does not stop the next.
 */
#include "platform/engine/world.h"

#include <algorithm>

#include "platform/engine/camera.h"
#include "platform/engine/log.h"
#include "platform/engine/scenes.h"
#include "platform/engine/shape.h"
#include "platform/files/excerpt.h"
#include "platform/services/gui.h"

namespace velmaro {

// Both helpers receive a world that is still being constructed. The object and component lists are
// declared after scenes_, so they do not exist yet when the Scenes constructor runs, and it must
// not create objects.
World::World(const TypeRegistry& types, Services& services)
    : types_(types),
      services_(services),
      scheduler_(*this),
      scenes_(std::make_unique<Scenes>(*this)) {}

World::~World() {
  // Handles held outside the world (class-wide references) must read as gone.
  for (auto& object : objects_) {
    object->life_->alive = false;
    for (auto& component : object->components_) component->life_->alive = false;
  }
}

Object& World::create_object(std::string name, Object* parent) {
  Object& created = create_unbuilt_object(std::move(name), parent, scenes_->active_id());
  finish_building({&created});
  return created;
}

// The object stays hookless until it is passed to finish_building. Its address is stable from here
// on, since the list holds pointers and may grow freely.
Object& World::create_unbuilt_object(std::string name, Object* parent, SceneId scene) {
  auto object = std::make_unique<Object>(*this, std::move(name));
  Object& created = *object;
  created.id_ = next_object_id_++;
  created.scene_ = scene;
  objects_.push_back(std::move(object));
  if (parent) created.set_parent(parent, false);
  return created;
}

Component& World::add_component(Object& object, const TypeInfo& type) {
  return attach_component(object, type.create(), type);
}

Component& World::attach_component(Object& object, std::unique_ptr<Component> component,
                                   const TypeInfo& type) {
  component->type_ = &type;
  component->object_ = &object;
  Component& added = *component;
  object.components_.push_back(std::move(component));
  components_.push_back(&added);
  // On an object still being assembled or inactive, the hook waits for finish_building or
  // activation_changed. On a live one it runs at once, after type and owner are set, because the
  // hook and its failure report need both.
  if (object.built_ && object.created_ && object.active()) {
    added.created_ = true;
    run_hook(added, "create", [&] { added.on_create(); });
    if (added.enabled_) pending_start_.push_back(Ref<Component>(&added));
  }
  return added;
}

// Parents must precede their children in the list, because a child's active flag is computed from
// its parent's. The separate passes let a created hook reach any other object of the batch and
// find it built and known to the observers.
void World::finish_building(const std::vector<Object*>& built) {
  for (Object* object : built) {
    object->built_ = true;
    object->active_in_hierarchy_ =
        object->active_self_ && (!object->parent_ || object->parent_->active_in_hierarchy_);
  }
  for (Object* object : built)
    for (WorldObserver* observer : observers_) observer->object_built(*object);
  // A hook of an earlier object may have destroyed or deactivated this one, so both are checked
  // again here.
  for (Object* object : built)
    if (!object->destroyed() && object->active()) run_created_hooks(*object);
}

void World::run_created_hooks(Object& object, bool queue_starts) {
  // Set before the loop so that a component added by one of these hooks is created immediately in
  // attach_component. The loop then meets it with created_ set and skips it, so its hook runs
  // once.
  object.created_ = true;
  // Indexes, not iterators: a created hook may add components to its own object.
  for (std::size_t i = 0; i < object.components_.size() && !object.destroyed(); ++i) {
    Component& component = *object.components_[i];
    if (component.created_) continue;
    component.created_ = true;
    run_hook(component, "create", [&] { component.on_create(); });
    if (queue_starts && component.enabled_) pending_start_.push_back(Ref<Component>(&component));
  }
}

void World::activation_changed(Object& object) {
  if (!object.built_ || object.destroyed()) return;
  for (WorldObserver* observer : observers_) observer->object_activation_changed(object);
  // Deactivation ends here: observers hear of it, but no component hook runs.
  if (!object.active()) return;
  // Components added while the object was inactive are created now, like the object's first.
  run_created_hooks(object, false);
  // Queued here rather than in run_created_hooks, because this loop also catches components
  // created earlier whose start was dropped while the object was inactive. Doing both would queue
  // new ones twice.
  for (const auto& component : object.components_)
    if (component->created_ && !component->started_ && component->enabled_)
      pending_start_.push_back(Ref<Component>(component.get()));
}

// Covers a component that was disabled when created and so was never queued. One that has already
// started is not started again.
void World::component_enabled(Component& component) {
  if (component.created_ && !component.started_)
    pending_start_.push_back(Ref<Component>(&component));
}

// Copies depth first, so `made` lists parents before children as finish_building requires. The
// copies are unbuilt, so attaching components runs no hooks, and their references may still point
// into the original until clone remaps them.
Object& World::clone_subtree(const Object& original, Object* parent, CloneMap& map,
                             std::vector<Object*>& made) {
  auto object = std::make_unique<Object>(*this, original.name_);
  Object& copy = *object;
  copy.id_ = next_object_id_++;
  // The scene comes from the copied parent, not from the original, so the entire copy lands in the
  // active scene even when the original lives in another.
  copy.scene_ = parent ? parent->scene_ : scenes_->active_id();
  copy.tag_ = original.tag_;
  copy.layer_ = original.layer_;
  copy.active_self_ = original.active_self_;
  copy.local_position_ = original.local_position_;
  copy.local_rotation_ = original.local_rotation_;
  copy.local_scale_ = original.local_scale_;
  if (original.shape_) copy.shape_ = std::make_unique<ObjectShape>(*original.shape_);
  objects_.push_back(std::move(object));
  map[&original] = &copy;
  made.push_back(&copy);
  if (parent) {
    copy.parent_ = parent;
    parent->children_.push_back(&copy);
  }
  for (const auto& component : original.components_)
    if (component->alive())
      attach_component(copy, component->type_->copy(*component), *component->type_);
  for (const Object* child : original.children_)
    if (!child->destroyed()) clone_subtree(*child, &copy, map, made);
  return copy;
}

Object& World::clone(const Object& original, vec3 position, quat rotation) {
  CloneMap map;
  std::vector<Object*> built;
  Object& root = clone_subtree(original, nullptr, map, built);
  root.local_position_ = position;
  root.local_rotation_ = glm::normalize(rotation);
  // Remapping waits until the map is complete, since a field may refer to an object copied later
  // than its own. It must also precede finish_building, or created hooks would see references to
  // the original.
  for (Object* object : built)
    for (const auto& component : object->components_)
      for (const FieldInfo& field : component->type_->fields) field.remap(*component, map);
  finish_building(built);
  return root;
}

void World::destroy(Object& object, float delay) {
  if (object.destroyed()) return;
  if (delay <= 0.0f) return destroy_now(object);
  if (object.destroy_at_) return;  // the first delayed request wins
  // The deadline is in game time, so the time scale stretches it. Asked at 10 s with a delay of 3,
  // the object goes at 13 s; a later request with delay 1 leaves that unchanged, but one with
  // delay 0 destroys it at once.
  object.destroy_at_ = time_.now() + delay;
  scheduler_.destroy_later(object, *object.destroy_at_);
}

void World::destroy_now(Object& object) {
  if (object.destroyed()) return;
  for (WorldObserver* observer : observers_) observer->object_destroyed(object);
  // Marked dead before the destroy hooks run, so a hook that destroys the same object again
  // returns early instead of recursing. The memory stays valid until sweep.
  object.life_->alive = false;
  for (auto& component : object.components_) component->life_->alive = false;
  has_destroyed_ = true;
  for (std::size_t i = 0, count = object.components_.size(); i < count; ++i) {
    Component& component = *object.components_[i];
    if (component.created_) run_hook(component, "destroy", [&] { component.on_destroy(); });
  }
  // A child does not remove itself from this list during the loop, because its parent is already
  // marked destroyed. Only the top of the destroyed subtree is unlinked from a living parent.
  for (Object* child : object.children_) destroy_now(*child);
  if (object.parent_ && !object.parent_->destroyed())
    std::erase(object.parent_->children_, &object);
}

void World::sweep() {
  if (!has_destroyed_) return;
  has_destroyed_ = false;
  // The order matters: the component list holds raw pointers into memory the objects own, so it
  // must be filtered while that memory still exists. Objects go last.
  std::erase_if(components_, [](Component* c) { return !c->alive(); });
  std::erase_if(pending_start_, [](const Ref<Component>& c) { return !c.alive(); });
  std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return o->destroyed(); });
}

std::vector<Object*> World::objects() const {
  std::vector<Object*> out;
  out.reserve(objects_.size());
  for (const auto& object : objects_)
    if (!object->destroyed()) out.push_back(object.get());
  return out;
}

Object* World::find_object(std::string_view name) const {
  for (const auto& object : objects_)
    if (!object->destroyed() && object->name_ == name) return object.get();
  return nullptr;
}

// With several eligible cameras, the one on the earliest created object wins. Null when none is
// active, enabled and marked main.
Camera* World::main_camera() const {
  for (const auto& object : objects_)
    if (!object->destroyed() && object->active())
      for (Camera* camera : object->find_all<Camera>())
        if (camera->main && camera->enabled()) return camera;
  return nullptr;
}

void World::move_to_scene(Object& root, SceneId scene) {
  root.scene_ = scene;
  for (Object* child : root.children_) move_to_scene(*child, scene);
}

void World::destroy_scene_objects(SceneId scene) {
  // Only roots are picked, since destroy_now takes their children along.
  for (const auto& object : objects_)
    if (!object->destroyed() && object->scene_ == scene && !object->parent_) destroy_now(*object);
}

void World::run_frame(float real_seconds) {
  ++time_.frame_count_;
  // A negative step counts as zero and a long stall is cut to the maximum. Unscaled time uses the
  // clamped value too, so it can fall behind the wall clock.
  const float real = std::clamp(real_seconds, 0.0f, GameTime::kMaxFrameSeconds);
  time_.unscaled_frame_step_ = real;
  time_.unscaled_now_ += real;
  time_.frame_step_ = real * time_.scale_;
  time_.now_ += time_.frame_step_;

  for (auto& listener : frame_start_) listener();
  start_pending();

  if (simulation_) {
    physics_lag_ += time_.frame_step_;
    int steps = 0;
    constexpr double kSlack = 1e-6;  // frame steps are floats; 0.02 s must not fall just short
    // Unspent time carries over: with 0.03 s owed, one 0.02 s step runs and 0.01 s waits for the
    // next frame. At time scale 0 nothing is added, so no step runs.
    while (physics_lag_ + kSlack >= GameTime::kPhysicsStep) {
      if (steps == GameTime::kMaxPhysicsStepsPerFrame) {
        physics_lag_ = 0.0;  // too far behind: drop the rest rather than spiral
        break;
      }
      time_.in_physics_step_ = true;
      simulation_->step(GameTime::kPhysicsStep);
      time_.in_physics_step_ = false;
      physics_lag_ -= GameTime::kPhysicsStep;
      ++steps;
    }
  }

  run_frame_hooks();
  scheduler_.run_due_calls_and_routines(time_.now_);
  run_gui_pass();
  scheduler_.run_due_destructions(time_.now_);
  scheduler_.run_end_of_frame();
  // Scene changes come before the sweep so that objects they destroy are freed in this same frame.
  scenes_->apply_pending();
  sweep();
}

void World::start_pending() {
  // Start hooks may queue more components, so each batch is moved out before it is walked, and the
  // loop repeats until nothing is left. A component can be queued twice; the started_ check lets
  // it start once.
  while (!pending_start_.empty()) {
    auto batch = std::move(pending_start_);
    pending_start_.clear();
    for (const auto& ref : batch) {
      Component* component = ref.get_or_null();
      // Components that are disabled or inactive by now are dropped from the queue; enabling or
      // activating them queues them again.
      if (!component || component->started_ || !component->created_ ||
          !component->active_and_enabled())
        continue;
      component->started_ = true;
      run_hook(*component, "start", [&] { component->on_start(); });
    }
  }
}

void World::run_frame_hooks() {
  // Components added during the pass wait for their start; the list only grows meanwhile.
  const std::size_t count = components_.size();
  // Indexes remain valid although hooks may destroy objects, because entries leave this list only
  // in sweep.
  for (std::size_t i = 0; i < count; ++i) {
    Component& component = *components_[i];
    if (component.started_ && component.alive() && component.active_and_enabled())
      run_hook(component, "frame", [&] { component.on_frame(); });
  }
}

void World::application_paused(bool paused) {
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component& component = *components_[i];
    if (component.started_ && component.alive() && component.active_and_enabled())
      run_hook(component, "application pause", [&] { component.on_application_pause(paused); });
  }
}

void World::run_gui_pass() {
  Gui* gui = services_.gui_service;
  // Without a GUI service the gui hooks do not run at all.
  if (!gui) return;
  gui->begin_pass();
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component& component = *components_[i];
    if (component.started_ && component.alive() && component.active_and_enabled())
      run_hook(component, "gui", [&] { component.on_gui(); });
  }
  gui->end_pass();
}

void World::deliver_trigger(Object& self, TriggerPhase phase, Object& other) {
  // Indexed by the phase's numeric value, so the order must match TriggerPhase.
  static constexpr const char* kHooks[] = {"trigger enter", "trigger stay", "trigger leave"};
  const TriggerContact contact{other};
  const std::size_t count = self.components_.size();
  for (std::size_t i = 0; i < count && !self.destroyed(); ++i) {
    Component& component = *self.components_[i];
    // Being created is enough here: unlike the frame pass, this does not ask whether the component
    // is started or enabled.
    if (!component.alive() || !component.created_) continue;
    run_hook(component, kHooks[static_cast<int>(phase)], [&] {
      switch (phase) {
        case TriggerPhase::enter:
          return component.on_trigger_enter(contact);
        case TriggerPhase::stay:
          return component.on_trigger_stay(contact);
        case TriggerPhase::leave:
          return component.on_trigger_leave(contact);
      }
    });
  }
}

void World::deliver_collision(Object& self, const Collision& collision) {
  const std::size_t count = self.components_.size();
  for (std::size_t i = 0; i < count && !self.destroyed(); ++i) {
    Component& component = *self.components_[i];
    if (!component.alive() || !component.created_) continue;
    run_hook(component, "collision begin", [&] { component.on_collision_begin(collision); });
  }
  if (self.destroyed()) return;
  // Listeners belong to no component, so they cannot use run_hook and are guarded here instead.
  // They are skipped when a component hook destroyed the object.
  for (const auto& listener : collision_listeners_) {
    try {
      listener(self, collision);
    } catch (const std::exception& error) {
      log_error(std::string("collision listener: ") + error.what());
    }
  }
}

bool World::call_operation(Component& component, std::string_view name,
                           const std::string& argument) {
  const OperationInfo* operation = component.type().find_operation(name);
  if (!operation) {
    log_error(component.type_name() + " has no operation \"" + std::string(name) + "\"");
    return false;
  }
  // Not wrapped in run_hook: nothing here catches what the operation throws.
  operation->call(component, argument);
  return true;
}

std::string World::missing_reference_message(const Component& component,
                                             const MissingReference& error) const {
  std::string message = error.what();
  if (!error.handle()) return message;
  for (const FieldInfo& field : component.type().fields) {
    // The field is recognised by address: the handle that failed must be the very one stored in
    // this component. A handle held elsewhere, such as a local copy, leaves the message without a
    // field name.
    if (field.address(component) != error.handle()) continue;
    message += " in field " + quoted_excerpt(field.name);
    const std::string scene = scenes_->name_of(component.object().scene());
    // Objects in the kept scene have no scene file to name.
    if (!scene.empty() && scene != "kept") message += " (scenes/" + scene + ".json)";
    break;
  }
  return message;
}

void World::report_hook_failure(const Component& component, const char* hook,
                                const char* what) const {
  log_error("object \"" + component.object().name() + "\", component " + component.type_name() +
            ", hook " + hook + ": " + what);
}

}  // namespace velmaro
