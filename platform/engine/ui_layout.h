// Where a UI element sits on screen. A layout places the element's rectangle inside its
// parent's (the screen's, for an element with no laid-out parent) the way phone UIs do:
// anchors pick a point or a stretch of the parent, the pivot is the point of the element that
// sits there, and offset, size and font size are in pixels of the reference resolution,
// scaled to the real screen. Rectangles are screen pixels from the top-left corner.
#pragma once

#include <optional>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/type_registry.h"
#include "platform/services/gui.h"

namespace velmaro {

class UiLayout : public Component {
 public:
  vec2 anchor_min{0.5f, 0.5f};  // fractions of the parent, from its top-left corner
  vec2 anchor_max{0.5f, 0.5f};
  vec2 pivot{0.5f, 0.5f};    // fraction of the element's own rectangle
  vec2 offset{0.0f, 0.0f};   // reference pixels from the anchor point, +y down
  vec2 size{200.0f, 60.0f};  // reference pixels, added to the anchors' stretch
  int font_size = 32;        // reference pixels
  bool fill = false;         // draws a panel behind the element
  // Only on a root element: the resolution it was laid out for, and how much the height
  // (1) rather than the width (0) decides the scale when the screen's shape differs.
  vec2 reference_resolution{1920.0f, 1080.0f};
  float match_height = 0.5f;

  static void describe(TypeBuilder<UiLayout>& type);
};

struct ScreenSize {
  int width = 0;
  int height = 0;
};

// The element's rectangle on a screen of that size; none for an object with no layout.
std::optional<GuiRect> ui_rect(const Object& object, ScreenSize screen);
// The reference-to-screen scale that applies to the element (its root's).
float ui_scale(const Object& object, ScreenSize screen);
// The element's font size in screen pixels.
float ui_font_pixels(const Object& object, ScreenSize screen);

}  // namespace velmaro
