/*
 * Ties each component class of the packages to the string the type registry knows it by, in a
 * single function that fills whatever registry it is given.
 */
#include "platform/packages/package_types.h"

#include "platform/engine/type_registry.h"
#include "platform/packages/animator.h"
#include "platform/packages/compass.h"
#include "platform/packages/follow_camera.h"
#include "platform/packages/horse_controller.h"
#include "platform/packages/lane_follower.h"
#include "platform/packages/particle_system.h"
#include "platform/packages/renderer.h"
#include "platform/packages/sign.h"
#include "platform/packages/traffic_lane.h"
#include "platform/packages/traffic_manager.h"
#include "platform/packages/use_key.h"
#include "platform/packages/user_control.h"
#include "platform/packages/vehicle.h"
#include "platform/packages/vehicle_dashboard.h"
#include "platform/packages/vehicle_prompt.h"
#include "platform/packages/world_edge.h"

namespace velmaro {

// Each package registers its types here, one line a type.
void register_package_types(TypeRegistry& registry) {
  // The string is given separately from the class, so renaming a class in code does not change its
  // registered name.
  registry.add<Animator>("Animator");
  registry.add<HorseController>("HorseController");
  registry.add<UserControl>("UserControl");
  registry.add<UseKey>("UseKey");
  registry.add<WorldEdge>("WorldEdge");
  registry.add<FollowCamera>("FollowCamera");
  registry.add<Vehicle>("Vehicle");
  registry.add<VehiclePrompt>("VehiclePrompt");
  registry.add<VehicleDashboard>("VehicleDashboard");
  registry.add<ParticleSystem>("ParticleSystem");
  registry.add<Renderer>("Renderer");
  registry.add<TrafficManager>("TrafficManager");
  registry.add<TrafficLane>("TrafficLane");
  // When it starts, a LaneFollower searches the world for a TrafficLane of its kind and throws if
  // there is none, so a scene using this type needs the one above too.
  registry.add<LaneFollower>("LaneFollower");
  registry.add<Sign>("Sign");
  // Has no include of its own name; its declaration arrives through one of the other headers
  // above.
  registry.add<MapMarker>("MapMarker");
  registry.add<Compass>("Compass");
}

}  // namespace velmaro
