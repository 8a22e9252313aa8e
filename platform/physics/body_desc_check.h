// The check every body description passes before anything is built from it.
#pragma once

#include <string>

#include "platform/physics/physics_types.h"
#include "platform/physics/vehicle_types.h"

namespace velmaro::physics::detail {

// Throws PhysicsError naming the field that is wrong (and the collider by index and user id);
// returns the description with its rotations normalised.
BodyDesc check_body_desc(const BodyDesc& desc);

// The same check for a pose given later; `context` names the call and the body.
Pose check_pose(const Pose& pose, const std::string& context);

// Wheels: at least one, connections finite, sizes positive, tunings finite and not negative.
void check_vehicle_desc(const VehicleDesc& desc, const std::string& context);

}  // namespace velmaro::physics::detail
