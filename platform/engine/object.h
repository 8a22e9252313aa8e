// An object of a scene: name, tag, layer, active flag, transform, parent and children, and
// its components. Objects are owned by the World; game code holds Ref<Object>.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace velmaro {

class Component;
class World;
struct ObjectShape;

using SceneId = std::uint32_t;

class Object {
 public:
  static constexpr const char* kind_name = "object";

  Object(World& world, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  World& world() const { return *world_; }
  const LifeToken& life() const { return life_; }
  bool destroyed() const { return !life_->alive; }
  std::uint64_t id() const { return id_; }

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool compare_tag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void set_layer(int layer);  // 0 to 31

  // Its own flag, and whether it and every ancestor are active.
  bool active_self() const { return active_self_; }
  bool active() const { return active_in_hierarchy_; }
  void set_active(bool active);

  SceneId scene() const { return scene_; }
  bool kept_across_loads() const;
  void keep_across_loads();

  // --- Hierarchy ---
  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  Object& child(std::size_t index) const;  // throws MissingReference past the end
  // Keeps the world pose when keep_world_pose is true, else keeps the local values.
  void set_parent(Object* parent, bool keep_world_pose = true);

  // --- Transform: local values relative to the parent; world values composed up the chain ---
  vec3 local_position() const { return local_position_; }
  quat local_rotation() const { return local_rotation_; }
  vec3 local_scale() const { return local_scale_; }
  void set_local_position(vec3 position);
  void set_local_rotation(quat rotation);
  void set_local_scale(vec3 scale);

  vec3 position() const;
  quat rotation() const;
  void set_position(vec3 position);
  void set_rotation(quat rotation);
  vec3 euler_angles() const { return euler_from_rotation(rotation()); }
  void set_euler_angles(vec3 degrees) { set_rotation(rotation_from_euler(degrees)); }
  void set_pose(vec3 position, quat rotation);

  // Moves by a vector given in the object's own axes, in world units (scale plays no part).
  void move_local(vec3 offset);
  vec3 forward() const { return rotation() * vec3(0, 0, 1); }
  vec3 up() const { return rotation() * vec3(0, 1, 0); }
  vec3 right() const { return rotation() * vec3(1, 0, 0); }
  // Maps a point between this object's space and world space, scale included.
  vec3 to_world(vec3 local_point) const;
  vec3 from_world(vec3 world_point) const;

  // Counts every change of pose of this object or an ancestor; physics uses it to notice
  // teleports without comparing poses.
  std::uint64_t pose_version() const;

  // --- Components ---
  template <class T>
  T* find() const;
  template <class T>
  T& get() const;  // throws MissingReference when absent
  template <class T>
  std::vector<T*> find_all() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T, class... Args>
  T& add(Args&&... args);
  Component& add_component(std::unique_ptr<Component> component);

  // The rigid body's linear velocity in world units a second; the physics system reads a
  // velocity set here at its next step and writes the simulated one back after each step.
  vec3 velocity() const { return velocity_; }
  void set_velocity(vec3 velocity) {
    velocity_ = velocity;
    ++velocity_version_;
  }
  std::uint64_t velocity_version() const { return velocity_version_; }
  void store_simulated_velocity(vec3 velocity) { velocity_ = velocity; }

  // Physics shapes as the scene gave them; simulated by the physics system when present.
  const ObjectShape* shape() const { return shape_.get(); }
  void set_shape(std::unique_ptr<ObjectShape> shape);

 private:
  friend class World;
  void update_hierarchy_active(bool parent_active);
  void touch_pose();

  World* world_;
  LifeToken life_ = std::make_shared<Life>();
  std::uint64_t id_ = 0;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  bool built_ = false;    // fully made; activation changes count from now on
  bool created_ = false;  // the components' created hooks have run
  SceneId scene_ = 0;
  std::optional<double> destroy_at_;

  Object* parent_ = nullptr;
  std::vector<Object*> children_;

  vec3 local_position_{0.0f};
  quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  vec3 local_scale_{1.0f};
  std::uint64_t pose_version_ = 0;
  vec3 velocity_{0.0f};
  std::uint64_t velocity_version_ = 0;

  std::vector<std::unique_ptr<Component>> components_;
  std::unique_ptr<ObjectShape> shape_;
};

}  // namespace velmaro

// The component look-up templates are defined in component.h.
