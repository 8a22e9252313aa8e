// A raycast vehicle on a dynamic body's mover: each wheel is a ray down from its suspension
// point; where it meets a solid, a spring and a damper hold the body up, and the engine, the
// brakes and the tyres' grip push the body at the contact. The wheels are Bullet's
// btRaycastVehicle; only the rays are our own, so that they see the world as the body's
// colliders do.
#pragma once

#include <memory>
#include <vector>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "platform/physics/vehicle_types.h"

namespace velmaro::physics::detail {

struct ObjectTag;

class RaycastVehicle {
 public:
  // `chassis` is the body's mover; `chassis_tag` its tag, whose layers the rays follow.
  RaycastVehicle(btRigidBody& chassis, const ObjectTag& chassis_tag, btCollisionWorld& world,
                 const VehicleDesc& desc);
  ~RaycastVehicle();
  RaycastVehicle(const RaycastVehicle&) = delete;
  RaycastVehicle& operator=(const RaycastVehicle&) = delete;

  btActionInterface& action();
  void drive(const VehicleControls& controls);
  const VehicleControls& controls() const { return controls_; }
  VehicleState state() const;

 private:
  class WheelRays;
  class Wheels;
  std::unique_ptr<WheelRays> rays_;
  std::unique_ptr<Wheels> vehicle_;
  VehicleControls controls_;
  std::vector<bool> driven_;
  int driven_wheels_ = 0;
  int rear_wheels_ = 0;
};

}  // namespace velmaro::physics::detail
