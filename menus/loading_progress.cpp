/*
 * Fills the loading bar from two shares, the page's wait and the progress of the scene load,
 * recomputed every frame.
 */
#include "menus/loading_progress.h"

#include <algorithm>

#include "platform/engine/scenes.h"
#include "platform/engine/world.h"

namespace velmaro {
namespace {

constexpr float kWaitShare = 0.8f;  // of the bar

}  // namespace

void LoadingProgress::on_frame() {
  waited_ += time().frame_step();
  float loading = 0.0f;
  // Of several loads the furthest counts, and one at progress 0 already gives 0.5. With the wait
  // over and progress 0.5, the bar reads 0.8 + 0.2 * 0.75 = 0.95.
  for (const auto& operation : world().scenes().operations())
    if (operation->kind() == SceneOperation::Kind::load)
      loading = std::max(loading, 0.5f + 0.5f * operation->progress());
  const float waiting = wait_seconds > 0.0f ? std::min(waited_ / wait_seconds, 1.0f) : 1.0f;
  // Taking the maximum keeps the bar from moving back.
  bar->fraction = std::max(bar->fraction, kWaitShare * waiting + (1.0f - kWaitShare) * loading);
}

void LoadingProgress::describe(TypeBuilder<LoadingProgress>& type) {
  type.field("bar", &LoadingProgress::bar).field("wait_seconds", &LoadingProgress::wait_seconds);
}

}  // namespace velmaro
