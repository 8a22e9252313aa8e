/*
 * Builds a Body from its description: one collision object per collider, plus a rigid mover for a
 * dynamic body and a controller where a character is asked for. Each collider's shape is owned by
 * its slot and, for a dynamic body, also used by the mover's compound. The Bullet objects carry
 * raw pointers to tags inside the Body, so it has to stay at its address and outlive their use.
 */
#include "platform/physics/body.h"

#include "platform/physics/bullet_math.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider_shape.h"

namespace velmaro::physics::detail {
namespace {

// The centre is applied after the local pose, so it is measured along the collider's own turned
// axes.
btTransform collider_offset(const ColliderDesc& desc) {
  return to_bt(desc.local_pose) * btTransform(btQuaternion::getIdentity(), to_bt(desc.center));
}

std::unique_ptr<btCollisionObject> make_event_object(BodyKind kind, btCollisionShape* shape,
                                                     bool trigger) {
  std::unique_ptr<btCollisionObject> object;
  int flags = trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  switch (kind) {
    case BodyKind::fixed:
      object = std::make_unique<btCollisionObject>();
      flags |= btCollisionObject::CF_STATIC_OBJECT;
      break;
    case BodyKind::kinematic:
      // A rigid body rather than a bare collision object, so the solver sees the velocity
      // of its moves when it pushes a dynamic body.
      object = std::make_unique<btRigidBody>(
          btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, shape));
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      break;
    // This object follows the body and only detects contacts; the forces act on the separate rigid
    // body from make_mover, so a response here would push twice.
    case BodyKind::dynamic:
      object = std::make_unique<btCollisionObject>();
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
      break;
  }
  object->setCollisionShape(shape);
  // The flags are added to those the constructor has already set, not put in their place.
  object->setCollisionFlags(object->getCollisionFlags() | flags);
  return object;
}

void make_mover(Body& body, const BodyDesc& desc, const LayerMatrix& layers) {
  body.compound = std::make_unique<btCompoundShape>();
  body.mover_tag = {ObjectRole::mover, &body};
  // A body of triggers only still falls and takes velocity; its compound then holds the
  // triggers for the inertia, and its empty layer bits keep it out of every pair.
  bool solid = body.has_solid_collider();
  for (ColliderSlot& slot : body.colliders) {
    // Beside a solid collider, a trigger must add neither shape nor inertia to the moving body.
    if (solid && slot.desc.trigger) continue;
    body.compound->addChildShape(slot.offset, slot.shape.get());
    if (!slot.desc.trigger) {
      // The bits gather the layers of the solid colliders: layers 0 and 3 give 1 | 8 = 9. A layer
      // has to be from 0 to 31, as a wider shift of a 32-bit value is undefined.
      body.mover_tag.layer_bits |= std::uint32_t{1} << slot.desc.layer;
      body.mover_tag.reach_mask |= layers.mask(slot.desc.layer);
    }
  }
  btVector3 inertia(0.0f, 0.0f, 0.0f);
  // The inertia is worked out from the compound's children, so they all have to be added first.
  body.compound->calculateLocalInertia(desc.mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(desc.mass, nullptr, body.compound.get(), inertia);
  info.m_startWorldTransform = to_bt(desc.pose);
  body.mover = std::make_unique<btRigidBody>(info);
  body.mover->setLinearVelocity(to_bt(desc.linear_velocity));
  // Bullet's dynamics world hands its gravity to a body as it is added unless this flag is set, so
  // the flag has to come before that.
  if (!desc.gravity) body.mover->setFlags(body.mover->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.mover->setUserPointer(&body.mover_tag);
}

}  // namespace

Body::Body() = default;
Body::~Body() = default;

bool Body::has_solid_collider() const {
  for (const ColliderSlot& slot : colliders) {
    if (!slot.desc.trigger) return true;
  }
  return false;
}

btTransform Body::collider_transform(const ColliderSlot& slot) const {
  return to_bt(pose) * slot.offset;
}

std::unique_ptr<Body> make_body(BodyId id, const BodyDesc& desc, const LayerMatrix& layers) {
  auto body = std::make_unique<Body>();
  body->id = id;
  body->kind = desc.kind;
  // Only a kinematic body can give way; for the other kinds the setting is dropped.
  body->gives_way = desc.kind == BodyKind::kinematic && desc.gives_way;
  body->pose = desc.pose;
  body->active = desc.active;
  body->position_at_last_step = desc.pose.position;
  // Sized once, before the loop hands out pointers to the slots' tags; growing the list later
  // could move the slots and leave those pointers dangling.
  body->colliders.resize(desc.colliders.size());
  for (std::size_t i = 0; i < desc.colliders.size(); ++i) {
    ColliderSlot& slot = body->colliders[i];
    slot.desc = desc.colliders[i];
    slot.offset = collider_offset(slot.desc);
    slot.shape = make_collider_shape(slot.desc.shape);
    slot.tag = {
        ObjectRole::event_object,     body.get(),       i, std::uint32_t{1} << slot.desc.layer,
        layers.mask(slot.desc.layer), slot.desc.trigger};
    slot.shape->setUserPointer(&slot.tag);
    slot.object = make_event_object(desc.kind, slot.shape.get(), slot.desc.trigger);
    slot.object->setWorldTransform(body->collider_transform(slot));
    // Bullet derives a kinematic body's velocity from the change between these two transforms, so
    // unequal ones would look like a sudden move in the first step.
    slot.object->setInterpolationWorldTransform(slot.object->getWorldTransform());
    slot.object->setUserPointer(&slot.tag);
  }
  // Runs after the loop because the compound is put together from the slots' finished shapes and
  // offsets.
  if (desc.kind == BodyKind::dynamic) make_mover(*body, desc, layers);
  body->blocks_characters = desc.blocks_characters;
  body->character_active = desc.character_active;
  if (desc.character)
    body->character = std::make_unique<CharacterController>(*body, *desc.character, layers);
  return body;
}

}  // namespace velmaro::physics::detail
