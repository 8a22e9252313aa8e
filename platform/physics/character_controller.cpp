#include "platform/physics/character_controller.h"

#include <fmt/format.h>
#include <glm/trigonometric.hpp>

#include "platform/physics/bullet_math.h"
#include "platform/physics/collider_shape.h"

namespace velmaro::physics::detail {
namespace {

// Bullet's controller comes to rest with its shape this deep in the ground (measured; the
// character tests check it): the collider rides that much above the ghost, so it stands on it.
constexpr float kRestDepth = 0.04f;

const ColliderSlot& moving_collider(const Body& body) {
  for (const ColliderSlot& slot : body.colliders) {
    if (slot.desc.trigger) continue;
    if (std::holds_alternative<CapsuleShape>(slot.desc.shape) ||
        std::holds_alternative<SphereShape>(slot.desc.shape))
      return slot;
    break;
  }
  throw PhysicsError(
      fmt::format("physics: add_body: body {} is a character, so its first solid collider must "
                  "be a capsule or a sphere (the shape it walks by)",
                  body.id.value));
}

}  // namespace

CharacterController::CharacterController(Body& body, const CharacterDesc& desc,
                                         const LayerMatrix& layers)
    : body_(body), desc_(desc) {
  const ColliderSlot& slot = moving_collider(body);
  shape_.reset(static_cast<btConvexShape*>(make_collider_shape(slot.desc.shape).release()));
  offset_ = btTransform(btQuaternion::getIdentity(),
                        slot.offset.getOrigin() - btVector3(0, kRestDepth, 0));
  ghost_ = std::make_unique<btPairCachingGhostObject>();
  ghost_->setCollisionShape(shape_.get());
  ghost_->setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
  tag_ = {ObjectRole::character,        &body, 0, std::uint32_t{1} << slot.desc.layer,
          layers.mask(slot.desc.layer), false};
  ghost_->setUserPointer(&tag_);
  controller_ = std::make_unique<btKinematicCharacterController>(
      ghost_.get(), shape_.get(), desc.step_height, btVector3(0, 1, 0));
  controller_->setMaxSlope(glm::radians(desc.max_slope_degrees));
  controller_->setFallSpeed(desc.max_fall_speed);
  controller_->setUseGhostSweepTest(true);
  // The constructor turns the ghost to its idea of "up"; the shape stands upright instead.
  place();
}

CharacterController::~CharacterController() = default;

void CharacterController::join(btDiscreteDynamicsWorld& world) {
  controller_->setGravity(world.getGravity());
  add_ghost(world);
  world.addAction(controller_.get());
  world_ = &world;
  place();
}

void CharacterController::add_ghost(btDiscreteDynamicsWorld& world) {
  world.addCollisionObject(ghost_.get(), btBroadphaseProxy::CharacterFilter,
                           btBroadphaseProxy::StaticFilter | btBroadphaseProxy::DefaultFilter);
  ghost_->forceActivationState(DISABLE_DEACTIVATION);
}

void CharacterController::leave(btDiscreteDynamicsWorld& world) {
  world.removeAction(controller_.get());
  world.removeCollisionObject(ghost_.get());
  world_ = nullptr;
}

void CharacterController::place() {
  const btTransform ghost_pose(btQuaternion::getIdentity(),
                               to_bt(body_.pose.position) + offset_.getOrigin());
  if (world_ != nullptr) {
    // reset() empties the ghost's own pairs while the world keeps them, and a pair the world
    // already has is never given to the ghost again: leaving and joining renews both.
    world_->removeCollisionObject(ghost_.get());
    controller_->reset(world_);
  }
  ghost_->setWorldTransform(ghost_pose);
  ghost_->setInterpolationWorldTransform(ghost_pose);
  controller_->warp(ghost_pose.getOrigin());
  if (world_ != nullptr) add_ghost(*world_);
  jump_.reset();
  velocity_ = glm::vec3(0.0f);
}

void CharacterController::before_step(float dt) {
  controller_->setWalkDirection(to_bt(walk_ * dt));
  if (jump_ && controller_->onGround()) {
    controller_->setJumpSpeed(*jump_);
    controller_->jump(btVector3(0, *jump_, 0));
  }
  jump_.reset();
}

void CharacterController::after_step(float dt) {
  const glm::vec3 before = body_.pose.position;
  body_.pose.position = to_glm(ghost_->getWorldTransform().getOrigin() - offset_.getOrigin());
  velocity_ = (body_.pose.position - before) / dt;
}

CharacterState CharacterController::state() const {
  return {controller_->onGround(), velocity_};
}

}  // namespace velmaro::physics::detail
