// Slides the main texture of its renderer's own material at a steady rate. The offset comes
// from the absolute game time, not accumulated, so objects with equal speeds scroll in step
// and a paused game (time scale 0) holds the texture still.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"

namespace velmaro {

class Scroll : public Component {
 public:
  float scrollSpeed_X = 0.5f;  // texture widths per game second
  float scrollSpeed_Y = 0.5f;  // texture heights per game second

  void on_frame() override;
  static void describe(TypeBuilder<Scroll>& type);
};

}  // namespace velmaro
