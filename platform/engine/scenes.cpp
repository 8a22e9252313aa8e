/*
 * Turns checked scene data into live objects of the world, and replaces, adds or removes whole
 * scenes. Immediate calls reach build() and remove() directly; deferred ones wait in
 * pending_loads_ or operations_ until apply_pending() runs them, plain loads first. Both keep
 * loaded_ and active_ in step, active_ being 0 when nothing is loaded.
 */
#include "platform/engine/scenes.h"

#include <algorithm>
#include <unordered_map>

#include "platform/engine/background_work.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace velmaro {
namespace {

// Maps the ids of one scene file to the objects created for it. An unknown id makes at() throw, so
// build() depends on the reader's checks.
class BuiltRefs final : public SceneRefs {
 public:
  bool has_object(const std::string& id) const override { return objects.count(id) != 0; }
  bool object_has(const std::string&, const std::function<bool(const Component&)>&) const override {
    return true;  // checked when the file was read
  }
  Object* object(const std::string& id) const override { return objects.at(id); }
  std::vector<const TypeInfo*> component_types(const std::string& id) const override {
    std::vector<const TypeInfo*> types;
    for (const auto& component : objects.at(id)->components()) types.push_back(&component->type());
    return types;
  }
  std::unordered_map<std::string, Object*> objects;
};

}  // namespace

std::string Scenes::active_name() const {
  for (const auto& record : loaded_)
    if (record.id == active_) return record.name;
  return {};
}

std::vector<std::string> Scenes::loaded_names() const {
  std::vector<std::string> names;
  for (const auto& record : loaded_) names.push_back(record.name);
  return names;
}

std::string Scenes::name_of(SceneId id) const {
  if (id == world_.kept_scene()) return "kept";
  for (const auto& record : loaded_)
    if (record.id == id) return record.name;
  return {};
}

bool Scenes::is_loaded(const std::string& name) const {
  return find(name) != nullptr;
}

// An additive load may repeat a name; the earliest loaded match wins. The pointer holds only until
// loaded_ changes.
const Scenes::Record* Scenes::find(const std::string& name) const {
  for (const auto& record : loaded_)
    if (record.name == name) return &record;
  return nullptr;
}

// Works in two passes, because a reference may name an object later in the file: first all objects
// and components are created, then the fields are filled. Parents must come before children, or
// at() throws.
SceneId Scenes::build(const SceneData& data) {
  const SceneId id = next_id_++;
  loaded_.push_back({id, data.name});
  if (active_ == 0) active_ = id;

  BuiltRefs refs;
  std::vector<Object*> built;
  for (const ObjectData& o : data.objects) {
    Object* parent = o.parent ? refs.objects.at(*o.parent) : nullptr;
    Object& object = world_.create_unbuilt_object(o.name, parent, id);
    object.set_tag(o.tag);
    object.set_layer(o.layer);
    object.set_active(o.active);
    object.set_local_position(o.position);
    object.set_local_rotation(rotation_from_euler(o.rotation));
    object.set_local_scale(o.scale);
    if (o.shape) object.set_shape(std::make_unique<ObjectShape>(*o.shape));
    for (const ComponentData& c : o.components) {
      Component& component = world_.add_component(object, *c.type);
      component.set_enabled(c.enabled);
    }
    refs.objects[o.id] = &object;
    built.push_back(&object);
  }
  for (std::size_t i = 0; i < data.objects.size(); ++i) {
    const ObjectData& o = data.objects[i];
    const auto& components = built[i]->components();
    // Pairs by position, so the object's components must stand in the order they were added above.
    for (std::size_t c = 0; c < o.components.size(); ++c)
      for (const auto& [key, value] : o.components[c].fields.items())
        o.components[c].type->find_field(key)->assign(*components[c], value, refs);
  }
  world_.finish_building(built);
  return id;
}

// If the active scene goes, the oldest one left takes over: with 3, 5 and 6 loaded and 3 active,
// removing 3 makes 5 active.
void Scenes::remove(SceneId id) {
  world_.destroy_scene_objects(id);
  std::erase_if(loaded_, [&](const Record& r) { return r.id == id; });
  if (active_ == id) active_ = loaded_.empty() ? 0 : loaded_.front().id;
}

void Scenes::replace_with(const SceneData& data) {
  while (!loaded_.empty()) remove(loaded_.front().id);
  active_ = 0;
  active_ = build(data);
}

bool Scenes::load_now(const std::string& name) {
  try {
    replace_with(read_scene(root_, name, world_.types()));
    return true;
  } catch (const SceneError& error) {
    log_error(error.what());
    return false;
  }
}

void Scenes::load(const std::string& name) {
  try {
    pending_loads_.push_back(read_scene(root_, name, world_.types()));
  } catch (const SceneError& error) {
    log_error(error.what());
  }
}

std::shared_ptr<SceneOperation> Scenes::load_in_background(const std::string& name, bool additive) {
  auto operation = std::make_shared<SceneOperation>(
      additive ? SceneOperation::Kind::additive_load : SceneOperation::Kind::load, name);
  operation->requested_frame_ = world_.time().frame_count();
  // The task copies the root and the name but only refers to the type registry, which must outlive
  // the read. A SceneError on the worker stays in the future until finish().
  operation->data_ = std::async(kBackgroundLaunch, [root = root_, name, &types = world_.types()] {
    return read_scene(root, name, types);
  });
  operations_.push_back(operation);
  return operation;
}

bool Scenes::unload(const std::string& name) {
  const Record* record = find(name);
  if (!record) {
    log_error("cannot unload scene \"" + name + "\": it is not loaded");
    return false;
  }
  remove(record->id);
  return true;
}

// The name is looked up only when the operation falls due; if it is not loaded then, the operation
// fails.
std::shared_ptr<SceneOperation> Scenes::unload_in_background(const std::string& name) {
  auto operation = std::make_shared<SceneOperation>(SceneOperation::Kind::unload, name);
  operation->requested_frame_ = world_.time().frame_count();
  operations_.push_back(operation);
  return operation;
}

void Scenes::finish(SceneOperation& operation) {
  // Set before the outcome is known, so a failed operation counts as done too.
  operation.done_ = true;
  operation.progress_ = 1.0f;
  if (operation.kind_ == SceneOperation::Kind::unload) {
    operation.failed_ = !unload(operation.scene_);
    return;
  }
  try {
    // Waits if the worker is still reading, which fixes the completing frame at the cost of a
    // possible stall, and rethrows the worker's SceneError.
    const SceneData data = operation.data_.get();
    if (operation.kind_ == SceneOperation::Kind::load)
      replace_with(data);
    else
      build(data);
  } catch (const SceneError& error) {
    operation.failed_ = true;
    log_error(error.what());
  }
}

void Scenes::apply_pending() {
  // Taken out first, so that a load requested while these are built waits for the next call. Each
  // replaces the one before, so the last one stays.
  auto loads = std::move(pending_loads_);
  pending_loads_.clear();
  for (const auto& data : loads) replace_with(data);

  const long frame = world_.time().frame_count();
  std::vector<std::shared_ptr<SceneOperation>> due;
  std::erase_if(operations_, [&](const std::shared_ptr<SceneOperation>& op) {
    // Asked for in frame 10, an operation stays while the count is 10 and is due at 11.
    if (op->requested_frame_ >= frame) return false;
    due.push_back(op);
    return true;
  });
  for (const auto& operation : due) finish(*operation);
}

}  // namespace velmaro
