/*
 * Moves the stride handles each frame, choosing by the horse's animation state between easing to a
 * stored rest position and tracking the rider's hands.
 */
#include "riding/ik_strides.h"

#include "platform/engine/game_time.h"
#include "platform/packages/animator.h"
#include "riding/riding_names.h"

namespace velmaro {
namespace {

constexpr float kSettleRate = 5.0f;  // fraction of the gap closed per second of frame time

// Lands exactly on `to` once the factor reaches 1, where from + (to - from) can round.
vec3 approach(vec3 from, vec3 to, float factor) {
  if (factor >= 1.0f) return to;
  return lerp_clamped(from, to, factor);
}

}  // namespace

void IKStrides::on_start() {
  myHorse = Ref<HorseController>(find<HorseController>());
  // Captured before any frame moves the handles; these are the positions settle() returns to.
  LocalStride_L = StrideHandle_L->local_position();
  LocalStride_R = StrideHandle_R->local_position();
}

void IKStrides::on_frame() {
  const Ref<Animator> rider = myHorse->rider_animator;
  if (!rider) return;
  // Looked up every frame, so a change of rider is picked up at once.
  riderHand_L = rider->bone(HumanBone::left_hand);
  riderHand_R = rider->bone(HumanBone::right_hand);
  if (get<Animator>().current_state(0).has_tag(riding::kIdleTag)) {
    settle(*StrideHandle_L, LocalStride_L);
    settle(*StrideHandle_R, LocalStride_R);
  } else {
    follow(*StrideHandle_L, *riderHand_L);
    follow(*StrideHandle_R, *riderHand_R);
  }
}

void IKStrides::settle(Object& handle, vec3 rest) {
  // A 0.02 s frame gives a factor of 0.1, closing a tenth of the remaining gap; a 0.25 s frame
  // gives 1.25 and lands on rest.
  handle.set_local_position(
      approach(handle.local_position(), rest, kSettleRate * time().frame_step()));
}

void IKStrides::follow(Object& handle, const Object& hand) {
  // World space, unlike settle(); the hand bone must have a first child.
  handle.set_position(lerp_clamped(hand.position(), hand.child(0).position(), 0.5f));
}

void IKStrides::describe(TypeBuilder<IKStrides>& type) {
  type.field("StrideHandle_L", &IKStrides::StrideHandle_L)
      .field("StrideHandle_R", &IKStrides::StrideHandle_R);
}

}  // namespace velmaro
