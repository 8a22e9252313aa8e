/*
 * Adds the riding component types to the engine's type registry, each under a string equal to its
 * class name. Scenes refer to the types by these strings, so renaming one breaks the scenes that
 * use it.
 */
#include "riding/riding_types.h"

#include "platform/engine/type_registry.h"
#include "riding/animator_on.h"
#include "riding/blend_idle.h"
#include "riding/change_camera.h"
#include "riding/fitness_station.h"
#include "riding/horse_control.h"
#include "riding/ik_strides.h"
#include "riding/root_motion_off.h"

namespace velmaro {

void register_riding_types(TypeRegistry& registry) {
  registry.add<HorseControl>("HorseControl");
  registry.add<ChangeCamera>("ChangeCamera");
  registry.add<IKStrides>("IKStrides");
  registry.add<BlendIdle>("BlendIdle");
  registry.add<RootMotionOff>("RootMotionOff");
  registry.add<AnimatorON>("AnimatorON");
  registry.add<FitnessRun>("FitnessRun");
  registry.add<FitnessWalk>("FitnessWalk");
}

}  // namespace velmaro
