/*
 * Turns anchors, pivot, offset and size into a pixel rectangle, a scale and a font size for a
 * given screen. Nothing is cached, so each call walks the parent chain again. The rectangle builds
 * on the nearest laid-out ancestor, while the scale comes from the outermost one, so a whole tree
 * shares one scale.
 */
#include "platform/engine/ui_layout.h"

#include <cmath>

#include "platform/engine/object.h"

namespace velmaro {
namespace {

const UiLayout* layout_of(const Object& object) {
  return object.find<UiLayout>();
}

// The outermost laid-out element above (or at) this one: its reference resolution rules.
const UiLayout& root_layout(const Object& object) {
  // Some layout must exist at or above the object, because the result is dereferenced; ui_scale
  // checks the object itself first.
  const UiLayout* root = layout_of(object);
  for (const Object* up = object.parent(); up; up = up->parent())
    if (const UiLayout* layout = layout_of(*up)) root = layout;
  return *root;
}

}  // namespace

void UiLayout::describe(TypeBuilder<UiLayout>& type) {
  type.field("anchor_min", &UiLayout::anchor_min)
      .field("anchor_max", &UiLayout::anchor_max)
      .field("pivot", &UiLayout::pivot)
      .field("offset", &UiLayout::offset)
      .field("size", &UiLayout::size)
      .field("font_size", &UiLayout::font_size)
      .field("fill", &UiLayout::fill)
      .field("reference_resolution", &UiLayout::reference_resolution)
      .field("match_height", &UiLayout::match_height);
}

float ui_scale(const Object& object, ScreenSize screen) {
  if (!layout_of(object)) return 1.0f;
  const UiLayout& root = root_layout(object);
  const float by_width = static_cast<float>(screen.width) / root.reference_resolution.x;
  const float by_height = static_cast<float>(screen.height) / root.reference_resolution.y;
  // The negated comparisons also catch NaN. A zero-sized screen gets scale 1 instead of passing
  // zero to log.
  if (!(by_width > 0.0f) || !(by_height > 0.0f)) return 1.0f;
  // A geometric blend, so that a screen twice as wide and half as high keeps the scale.
  return std::exp(std::lerp(std::log(by_width), std::log(by_height), root.match_height));
}

std::optional<GuiRect> ui_rect(const Object& object, ScreenSize screen) {
  const UiLayout* layout = layout_of(object);
  if (!layout) return std::nullopt;
  GuiRect parent{0.0f, 0.0f, static_cast<float>(screen.width), static_cast<float>(screen.height)};
  for (const Object* up = object.parent(); up; up = up->parent()) {
    if (auto rect = ui_rect(*up, screen)) {
      parent = *rect;
      break;
    }
  }
  const float scale = ui_scale(object, screen);
  const float left = parent.left + layout->anchor_min.x * parent.width;
  const float top = parent.top + layout->anchor_min.y * parent.height;
  // Equal anchors give no stretch, so size alone counts. Anchors 0 and 1 span the parent, and a
  // size of -40 then makes the element 40 reference pixels narrower.
  const float stretch_x = (layout->anchor_max.x - layout->anchor_min.x) * parent.width;
  const float stretch_y = (layout->anchor_max.y - layout->anchor_min.y) * parent.height;
  const float width = stretch_x + layout->size.x * scale;
  const float height = stretch_y + layout->size.y * scale;
  // With the default fields on a 1920x1080 screen the pivot lands at (960, 540), so the 200x60
  // rectangle starts at (860, 510).
  const float pivot_x = left + layout->pivot.x * stretch_x + layout->offset.x * scale;
  const float pivot_y = top + layout->pivot.y * stretch_y + layout->offset.y * scale;
  return GuiRect{pivot_x - layout->pivot.x * width, pivot_y - layout->pivot.y * height, width,
                 height};
}

float ui_font_pixels(const Object& object, ScreenSize screen) {
  const UiLayout* layout = layout_of(object);
  return static_cast<float>(layout ? layout->font_size : 32) * ui_scale(object, screen);
}

}  // namespace velmaro
