/*
 * Stores each object's pose relative to its parent and works out world values on demand by
 * recursing up the parent chain. World setters convert back through the parent and end in the
 * local setters, which bump a change counter. Active state goes the other way: it is cached on
 * each object and pushed down to the children when a flag or parent changes.
 */
#include "platform/engine/object.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/shape.h"
#include "platform/engine/world.h"

namespace velmaro {

Object::Object(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

Object::~Object() {
  // Handles share this token, so clearing it makes them report the target as destroyed.
  life_->alive = false;
}

void Object::set_layer(int layer) {
  if (layer < 0 || layer > 31) throw std::out_of_range("layer must lie in 0 to 31");
  layer_ = layer;
}

void Object::set_active(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  // A root has no parent to hold it back, so only its own flag decides.
  update_hierarchy_active(parent_ ? parent_->active() : true);
}

void Object::update_hierarchy_active(bool parent_active) {
  const bool now = parent_active && active_self_;
  // An unchanged result ends the walk for the whole subtree, because descendants depend on this
  // object only through it. A child whose own flag is off stays inactive when its parent wakes.
  if (now == active_in_hierarchy_) return;
  active_in_hierarchy_ = now;
  world_->activation_changed(*this);
  for (Object* child : children_) child->update_hierarchy_active(now);
}

bool Object::kept_across_loads() const {
  return scene_ == world_->kept_scene();
}

void Object::keep_across_loads() {
  Object* root = this;
  while (root->parent_) root = root->parent_;
  world_->move_to_scene(*root, world_->kept_scene());
}

Object& Object::child(std::size_t index) const {
  if (index >= children_.size())
    throw MissingReference("object \"" + name_ + "\" has no child " + std::to_string(index));
  return *children_[index];
}

void Object::set_parent(Object* parent, bool keep_world_pose) {
  if (parent == parent_) return;
  // Starting at the new parent itself also refuses making an object its own parent. The check
  // precedes every change, so a throw leaves the hierarchy as it was.
  for (Object* p = parent; p; p = p->parent_)
    if (p == this) throw std::invalid_argument("an object cannot be its own ancestor");
  // Composed along the old chain only when kept, so that building a long chain stays linear.
  const vec3 world_position = keep_world_pose ? position() : vec3(0.0f);
  const quat world_rotation = keep_world_pose ? rotation() : quat(1.0f, 0.0f, 0.0f, 0.0f);
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    scene_ = parent_->scene_;
  }
  // The setters convert through parent_, so they must run after it is replaced. The local scale is
  // kept as it is.
  if (keep_world_pose) {
    set_position(world_position);
    set_rotation(world_rotation);
  }
  touch_pose();
  update_hierarchy_active(parent_ ? parent_->active() : true);
}

void Object::touch_pose() {
  ++pose_version_;
}

std::uint64_t Object::pose_version() const {
  // Summing up the chain shows an ancestor's change without visiting its descendants: 3 here and 5
  // above give 8, then 9 once the parent moves.
  return pose_version_ + (parent_ ? parent_->pose_version() : 0);
}

void Object::set_local_position(vec3 position) {
  local_position_ = position;
  touch_pose();
}

void Object::set_local_rotation(quat rotation) {
  local_rotation_ = glm::normalize(rotation);
  touch_pose();
}

void Object::set_local_scale(vec3 scale) {
  local_scale_ = scale;
  touch_pose();
}

vec3 Object::position() const {
  return parent_ ? parent_->to_world(local_position_) : local_position_;
}

quat Object::rotation() const {
  return parent_ ? glm::normalize(parent_->rotation() * local_rotation_) : local_rotation_;
}

vec3 Object::to_world(vec3 local_point) const {
  // Scale, then rotation, then translation: with scale 2, no rotation and position (5, 0, 0), the
  // point (1, 0, 0) becomes (7, 0, 0).
  const vec3 in_parent = local_position_ + local_rotation_ * (local_scale_ * local_point);
  return parent_ ? parent_->to_world(in_parent) : in_parent;
}

vec3 Object::from_world(vec3 world_point) const {
  // Undoes to_world in reverse, outermost ancestor first: (7 - 5) / 2 gives back 1.
  const vec3 in_parent = parent_ ? parent_->from_world(world_point) : world_point;
  return (glm::inverse(local_rotation_) * (in_parent - local_position_)) / local_scale_;
}

void Object::set_position(vec3 position) {
  set_local_position(parent_ ? parent_->from_world(position) : position);
}

void Object::set_rotation(quat rotation) {
  set_local_rotation(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

void Object::set_pose(vec3 position, quat rotation) {
  set_position(position);
  set_rotation(rotation);
}

void Object::move_local(vec3 offset) {
  set_position(position() + rotation() * offset);
}

void Object::set_shape(std::unique_ptr<ObjectShape> shape) {
  shape_ = std::move(shape);
}

Component& Object::add_component(std::unique_ptr<Component> component) {
  const Component& added = *component;
  // Looked up before the component is moved away, so an unregistered type throws without reaching
  // the world.
  const TypeInfo* type = world_->types().find(typeid(added));
  if (!type) throw std::logic_error("component type is not registered");
  return world_->attach_component(*this, std::move(component), *type);
}

}  // namespace velmaro
