// How a character body (CharacterDesc) is held in Bullet: a ghost object of the shape of the
// body's first solid collider, walked by Bullet's kinematic character controller as an action
// of the world. The body's event objects follow the ghost after each step, so triggers and
// collisions see the character where the controller put it.
//
// The ghost meets only what may stop it (pair_filter.h): solid colliders of other bodies that
// block characters, movers, and other characters. Its sweeps go through the ghost's own pairs,
// so the layer matrix and that rule hold for them too.
#pragma once

#include <memory>
#include <optional>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include "platform/physics/body.h"

namespace velmaro::physics::detail {

class CharacterController {
 public:
  // Throws PhysicsError when the body has no solid capsule or sphere to move by.
  CharacterController(Body& body, const CharacterDesc& desc, const LayerMatrix& layers);
  ~CharacterController();
  CharacterController(const CharacterController&) = delete;
  CharacterController& operator=(const CharacterController&) = delete;

  void join(btDiscreteDynamicsWorld& world);
  void leave(btDiscreteDynamicsWorld& world);
  bool joined() const { return world_ != nullptr; }

  // Puts the ghost where the body's pose says, standing still.
  void place();
  void set_walk(const glm::vec3& velocity) { walk_ = {velocity.x, 0.0f, velocity.z}; }
  void ask_jump(float speed) { jump_ = speed; }

  // Before the world's step: this step's walk and any jump asked for.
  void before_step(float dt);
  // After it: the body's pose from the ghost, and its velocity over the step.
  void after_step(float dt);
  CharacterState state() const;

 private:
  void add_ghost(btDiscreteDynamicsWorld& world);

  Body& body_;
  btTransform offset_;  // from the body's frame to the ghost's, without rotation
  std::unique_ptr<btConvexShape> shape_;
  std::unique_ptr<btPairCachingGhostObject> ghost_;
  std::unique_ptr<btKinematicCharacterController> controller_;
  ObjectTag tag_;
  CharacterDesc desc_;
  btDiscreteDynamicsWorld* world_ = nullptr;
  glm::vec3 walk_{0.0f};
  std::optional<float> jump_;
  glm::vec3 velocity_{0.0f};
};

}  // namespace velmaro::physics::detail
