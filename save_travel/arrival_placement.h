// The arrival placement: on the follow camera's object, it puts one step first among the
// camera's start steps. In the scene named "City", with the save slot's point valid, that step
// moves the camera's target to the slot's position and turns the target and the camera to the
// slot's yaw + 180 degrees, so the player comes out of the door facing away from it. The
// camera's own start steps then take their orbit angles from the new rotation.
//
// A missing save slot in the city, or a missing target when the point is valid, ends the
// camera's whole start routine at this step.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"

namespace velmaro {

class FollowCamera;

class ArrivalPlacement : public Component {
 public:
  // Registers the step with the follow camera of this object (MissingReference without one).
  void on_create() override;
  static void describe(TypeBuilder<ArrivalPlacement>&) {}
};

// The step itself, for the camera given.
void place_on_arrival(FollowCamera& camera);

}  // namespace velmaro
