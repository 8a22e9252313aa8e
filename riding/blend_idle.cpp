#include "riding/blend_idle.h"

#include <limits>

#include "platform/engine/world.h"
#include "platform/packages/animator.h"
#include "platform/packages/horse_controller.h"

namespace velmaro {
namespace {

constexpr const char* kVariationParameter = "HorseFloat";
constexpr float kLowestVariation = 0.0f;
constexpr float kHighestVariation = 4.0f;

}  // namespace

void BlendIdle::on_state_enter(Animator& animator, const AnimatorStateInfo&, int) {
  animator.set_float(kVariationParameter,
                     animator.world().random().uniform(kLowestVariation, kHighestVariation));
  auto* horse = animator.find<HorseController>();
  if (!horse) return;
  // At the top of the range the count can no longer pass any threshold; it stays there
  // rather than overflow.
  if (horse->sleep_counter < std::numeric_limits<std::int32_t>::max()) ++horse->sleep_counter;
  if (horse->sleep_counter > horse->sleep_threshold) {
    horse->sleeping = true;
    horse->sleep_counter = 0;
  }
}

}  // namespace velmaro
