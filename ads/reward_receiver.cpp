/*
 * Keeps one process-wide, non-owning pointer, so installing a second receiver replaces the first
 * for every later reward or refusal.
 */
#include "ads/reward_receiver.h"

#include "platform/engine/ref.h"

namespace velmaro {
namespace {

RewardReceiver* installed = nullptr;

}  // namespace

RewardReceiver& reward_receiver() {
  if (!installed) throw MissingReference("no wallet receives the rewards of ads");
  return *installed;
}

void install_reward_receiver(RewardReceiver* receiver) {
  installed = receiver;
}

}  // namespace velmaro
