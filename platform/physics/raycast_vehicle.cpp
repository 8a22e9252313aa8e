#include "platform/physics/raycast_vehicle.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/physics/body.h"
#include "platform/physics/bullet_math.h"

namespace velmaro::physics::detail {
namespace {

constexpr int kRightAxis = 0;
constexpr int kUpAxis = 1;
constexpr int kForwardAxis = 2;
// The most weight one wheel's spring may carry, as a multiple of its share of the body's.
constexpr float kSuspensionForceHeadroom = 4.0f;

// The nearest solid along a wheel's ray that the chassis would collide with: triggers, the
// sensors that stand for other dynamic bodies' colliders and the vehicle itself are passed.
struct WheelRayCallback : btCollisionWorld::ClosestRayResultCallback {
  WheelRayCallback(const btVector3& from, const btVector3& to, const btRigidBody& self,
                   const ObjectTag& self_tag)
      : ClosestRayResultCallback(from, to), self(self), self_tag(self_tag) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object == &self || !object->hasContactResponse()) return false;
    const auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
    if (!tag || tag->body == self_tag.body || tag->trigger) return false;
    return (tag->layer_bits & self_tag.reach_mask) != 0;
  }

  const btRigidBody& self;
  const ObjectTag& self_tag;
};

// The wheel as Bullet draws it, but in the body's frame and from the last step's spring length
// and spin: its own world transform is refreshed only at the start of the next step.
WheelPose wheel_pose(const btWheelInfo& info) {
  const btVector3 up = -info.m_wheelDirectionCS;
  const btQuaternion steering(up, info.m_steering);
  const btQuaternion spin(info.m_wheelAxleCS, -info.m_rotation);
  WheelPose pose;
  pose.center = to_glm(info.m_chassisConnectionPointCS +
                       info.m_wheelDirectionCS * info.m_raycastInfo.m_suspensionLength);
  pose.rotation = to_glm(steering * spin);
  pose.on_ground = info.m_raycastInfo.m_isInContact;
  return pose;
}

}  // namespace

class RaycastVehicle::WheelRays : public btVehicleRaycaster {
 public:
  WheelRays(btCollisionWorld& world, const btRigidBody& self, const ObjectTag& self_tag)
      : world_(world), self_(self), self_tag_(self_tag) {}

  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    WheelRayCallback callback(from, to, self_, self_tag_);
    // Exact on a face: the default cast may stop a few centimetres short of a large box.
    callback.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    world_.rayTest(from, to, callback);
    if (!callback.hasHit()) return nullptr;
    result.m_hitPointInWorld = callback.m_hitPointWorld;
    result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
    result.m_distFraction = callback.m_closestHitFraction;
    return const_cast<btCollisionObject*>(callback.m_collisionObject);
  }

 private:
  btCollisionWorld& world_;
  const btRigidBody& self_;
  const ObjectTag& self_tag_;
};

// Bullet's vehicle with the driver's controls applied at each step: its brakes are impulses
// per step, so the forces are turned into impulses with the step's length.
class RaycastVehicle::Wheels : public btRaycastVehicle {
 public:
  Wheels(const btVehicleTuning& tuning, btRigidBody& chassis, btVehicleRaycaster& rays,
         const RaycastVehicle& owner)
      : btRaycastVehicle(tuning, &chassis, &rays), owner_(owner) {}

  void updateAction(btCollisionWorld*, btScalar step) override {
    const VehicleControls& c = owner_.controls_;
    const float driven = static_cast<float>(std::max(owner_.driven_wheels_, 1));
    const float all = static_cast<float>(std::max(getNumWheels(), 1));
    const float rear = static_cast<float>(std::max(owner_.rear_wheels_, 1));
    for (int i = 0; i < getNumWheels(); ++i) {
      const btWheelInfo& info = getWheelInfo(i);
      const bool wheel_driven = owner_.driven_[static_cast<std::size_t>(i)];
      applyEngineForce(wheel_driven ? c.engine_force / driven : 0.0f, i);
      float brake = c.brake_force / all + (info.m_bIsFrontWheel ? 0.0f : c.handbrake_force / rear);
      setBrake(brake * step, i);
      setSteeringValue(info.m_bIsFrontWheel ? c.steering : 0.0f, i);
    }
    updateVehicle(step);
  }

 private:
  const RaycastVehicle& owner_;
};

RaycastVehicle::RaycastVehicle(btRigidBody& chassis, const ObjectTag& chassis_tag,
                               btCollisionWorld& world, const VehicleDesc& desc)
    : rays_(std::make_unique<WheelRays>(world, chassis, chassis_tag)) {
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = desc.suspension_stiffness;
  tuning.m_suspensionCompression = desc.damping_compression;
  tuning.m_suspensionDamping = desc.damping_relaxation;
  tuning.m_maxSuspensionTravelCm = desc.suspension_travel * 100.0f;
  tuning.m_frictionSlip = desc.friction_slip;
  const float mass = chassis.getInvMass() > 0 ? 1.0f / chassis.getInvMass() : 0.0f;
  const float weight = mass * chassis.getGravity().length();
  tuning.m_maxSuspensionForce = kSuspensionForceHeadroom * weight /
                                static_cast<float>(std::max<std::size_t>(desc.wheels.size(), 1));

  vehicle_ = std::make_unique<Wheels>(tuning, chassis, *rays_, *this);
  vehicle_->setCoordinateSystem(kRightAxis, kUpAxis, kForwardAxis);
  // The axle points to the left, so that a positive steering angle turns towards +x.
  const btVector3 down(0, -1, 0);
  const btVector3 axle(-1, 0, 0);
  for (const WheelDesc& wheel : desc.wheels) {
    btWheelInfo& info =
        vehicle_->addWheel(to_bt(wheel.connection), down, axle, desc.suspension_rest_length,
                           desc.wheel_radius, tuning, wheel.front);
    info.m_rollInfluence = desc.roll_influence;
    driven_wheels_ += wheel.driven;
    driven_.push_back(wheel.driven);
    rear_wheels_ += !wheel.front;
  }
  chassis.setActivationState(DISABLE_DEACTIVATION);
  if (desc.keep_upright) chassis.setAngularFactor(btVector3(0, 1, 0));
  vehicle_->resetSuspension();
}

RaycastVehicle::~RaycastVehicle() = default;

btActionInterface& RaycastVehicle::action() {
  return *vehicle_;
}

void RaycastVehicle::drive(const VehicleControls& controls) {
  controls_ = controls;
}

VehicleState RaycastVehicle::state() const {
  VehicleState state;
  state.forward_speed = vehicle_->getCurrentSpeedKmHour() / 3.6f;
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
    const btWheelInfo& info = vehicle_->getWheelInfo(i);
    state.wheels_on_ground += info.m_raycastInfo.m_isInContact;
    state.wheels.push_back(wheel_pose(info));
  }
  return state;
}

}  // namespace velmaro::physics::detail
