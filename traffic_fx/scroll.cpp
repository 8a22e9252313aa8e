/*
 * Recomputes the texture offset on every frame callback from two per-axis speeds, which are also
 * described as named fields.
 */
#include "traffic_fx/scroll.h"

#include "platform/engine/game_time.h"
#include "platform/packages/renderer.h"

namespace velmaro {

void Scroll::on_frame() {
  const auto t = static_cast<float>(time().now());
  // Overwrites both axes, so other offsets are lost; speed 0.5 at t = 3 gives 1.5.
  get<Renderer>().material().main_texture_offset = {t * scrollSpeed_X, t * scrollSpeed_Y};
}

void Scroll::describe(TypeBuilder<Scroll>& type) {
  type.field("scrollSpeed_X", &Scroll::scrollSpeed_X)
      .field("scrollSpeed_Y", &Scroll::scrollSpeed_Y);
}

}  // namespace velmaro
