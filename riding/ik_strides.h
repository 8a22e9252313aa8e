// Places the horse's two stride handles. With a rider seated, each handle sits at the middle
// of the rider's hand (between the hand bone and its first child, in world space) while the
// horse's layer-0 state is not tagged "Idle"; in an "Idle" state each handle glides back to
// the local position it had at start. Without a rider nothing moves. Left before right.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"
#include "platform/packages/horse_controller.h"

namespace velmaro {

class IKStrides : public Component {
 public:
  Ref<Object> StrideHandle_L;
  Ref<Object> StrideHandle_R;

  void on_start() override;
  void on_frame() override;
  static void describe(TypeBuilder<IKStrides>& type);

 private:
  void settle(Object& handle, vec3 rest);
  static void follow(Object& handle, const Object& hand);

  Ref<HorseController> myHorse;
  vec3 LocalStride_L{0.0f};  // rest positions, local to each handle's parent
  vec3 LocalStride_R{0.0f};
  Ref<Object> riderHand_L;
  Ref<Object> riderHand_R;
};

}  // namespace velmaro
