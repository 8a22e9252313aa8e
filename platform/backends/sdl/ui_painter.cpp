#include "platform/backends/sdl/ui_painter.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>

#include "platform/engine/ui.h"
#include "platform/engine/ui_layout.h"
#include "platform/engine/world.h"

namespace velmaro {
namespace {

constexpr ImU32 kPanel = IM_COL32(16, 22, 34, 150);
constexpr ImU32 kButton = IM_COL32(38, 92, 160, 235);
constexpr ImU32 kButtonHover = IM_COL32(58, 122, 200, 245);
constexpr ImU32 kButtonPressed = IM_COL32(24, 64, 118, 255);
constexpr ImU32 kButtonDisabled = IM_COL32(70, 76, 88, 200);
constexpr ImU32 kOutline = IM_COL32(255, 255, 255, 90);
constexpr ImU32 kText = IM_COL32(250, 250, 250, 255);
constexpr ImU32 kAdBackground = IM_COL32(24, 24, 28, 255);
constexpr ImU32 kAdMark = IM_COL32(255, 196, 0, 255);

struct Painter {
  ImDrawList& list;
  ImFont& font;

  void text_centred(const GuiRect& rect, const std::string& text, float size, ImU32 colour) {
    if (text.empty() || size <= 0) return;
    const ImVec2 extent =
        font.CalcTextSizeA(size, rect.width > 0 ? rect.width : FLT_MAX, rect.width, text.c_str());
    const ImVec2 at{rect.left + (rect.width - extent.x) * 0.5f,
                    rect.top + (rect.height - extent.y) * 0.5f};
    const ImVec4 clip{rect.left, rect.top, rect.left + rect.width, rect.top + rect.height};
    list.AddText(&font, size, at, colour, text.c_str(), nullptr, rect.width, &clip);
  }

  void box(const GuiRect& rect, ImU32 fill, float rounding, bool outline) {
    const ImVec2 a{rect.left, rect.top};
    const ImVec2 b{rect.left + rect.width, rect.top + rect.height};
    list.AddRectFilled(a, b, fill, rounding);
    if (outline) list.AddRect(a, b, kOutline, rounding, 0, 1.5f);
  }
};

bool contains(const GuiRect& r, const PointerState& p) {
  return p.x >= r.left && p.x < r.left + r.width && p.y >= r.top && p.y < r.top + r.height;
}

void paint_elements(Painter& paint, const PaintInput& in) {
  const ScreenSize screen{in.width, in.height};
  for (Object* object : in.world.objects()) {
    if (!object->active()) continue;
    const auto rect = ui_rect(*object, screen);
    if (!rect) continue;
    const UiText* text = object->find<UiText>();
    const UiButton* button = object->find<UiButton>();
    const float font = ui_font_pixels(*object, screen);
    const float rounding = std::min(rect->height * 0.25f, 12.0f);
    if (button) {
      ImU32 fill = kButton;
      if (!button->interactable || !button->enabled())
        fill = kButtonDisabled;
      else if (contains(*rect, in.pointer))
        fill = in.pointer.down ? kButtonPressed : kButtonHover;
      paint.box(*rect, fill, rounding, true);
    } else if (object->get<UiLayout>().fill) {
      paint.box(*rect, kPanel, rounding, false);
    }
    if (text) paint.text_centred(*rect, text->text, font, kText);
  }
}

void paint_gui_pass(Painter& paint, const PaintInput& in) {
  for (const auto& button : in.gui.last_pass()) {
    const bool over = contains(button.rect, in.pointer);
    paint.box(button.rect, over ? (in.pointer.down ? kButtonPressed : kButtonHover) : kButton, 6.0f,
              true);
    const float size = button.font_size > 0 ? static_cast<float>(button.font_size)
                                            : std::max(14.0f, button.rect.height * 0.45f);
    paint.text_centred(button.rect, button.label, size, kText);
  }
}

void paint_banners(Painter& paint, const PaintInput& in, float scale) {
  const auto banners = in.ads.value("/display/banners"_json_pointer, nlohmann::json::array());
  for (const auto& banner : banners) {
    if (!banner.value("on_screen", false) || !banner.value("visible", false)) continue;
    const float w = banner["size"].value("width", 320) * scale;
    const float h = banner["size"].value("height", 50) * scale;
    const std::string position = banner.value("position", "bottom");
    const float left = (static_cast<float>(in.width) - w) * 0.5f;
    const float top = position.rfind("top", 0) == 0 ? 0.0f : static_cast<float>(in.height) - h;
    const GuiRect rect{left, top, w, h};
    paint.box(rect, kAdBackground, 0.0f, true);
    paint.text_centred(rect, "Test ad - banner " + banner.value("unit", std::string()), h * 0.4f,
                       kAdMark);
  }
}

void paint_overlay(Painter& paint, const PaintInput& in) {
  const simulated_ads::AdOverlay& overlay = *in.overlay;
  const float w = static_cast<float>(in.width);
  const float h = static_cast<float>(in.height);
  paint.box({0, 0, w, h}, kAdBackground, 0.0f, false);
  paint.text_centred({0, h * 0.30f, w, h * 0.12f}, "TEST AD", h * 0.10f, kAdMark);
  paint.text_centred({0, h * 0.45f, w, h * 0.08f}, overlay.title, h * 0.045f, kText);
  paint.text_centred({0, h * 0.58f, w, h * 0.08f}, overlay.countdown, h * 0.05f, kText);
  if (overlay.button) {
    const auto& button = *overlay.button;
    const bool over = contains(button.rect, in.pointer);
    paint.box(button.rect, over ? kButtonHover : kButton, 8.0f, true);
    paint.text_centred(button.rect, button.label, button.rect.height * 0.45f, kText);
  }
}

}  // namespace

void paint_ui(ImDrawList& list, ImFont& font, const PaintInput& input) {
  Painter paint{list, font};
  const float scale = static_cast<float>(input.height) / 1080.0f;
  paint_elements(paint, input);
  paint_gui_pass(paint, input);
  paint_banners(paint, input, input.banner_scale * scale);
  if (input.stick && !input.overlay) {
    const TouchStick& stick = *input.stick;
    list.AddCircleFilled({stick.centre.x, stick.centre.y}, stick.radius, kPanel, 48);
    list.AddCircle({stick.centre.x, stick.centre.y}, stick.radius, kOutline, 48, 2.0f);
    list.AddCircleFilled({stick.knob.x, stick.knob.y}, stick.radius * 0.42f, kButton, 32);
  }
  if (input.overlay) paint_overlay(paint, input);
  if (!input.notice.empty()) {
    const float w = static_cast<float>(input.width);
    const float h = static_cast<float>(input.height);
    const GuiRect rect{w * 0.3f, h * 0.82f, w * 0.4f, h * 0.07f};
    paint.box(rect, kPanel, 10.0f, true);
    paint.text_centred(rect, input.notice, rect.height * 0.45f, kText);
  }
}

}  // namespace velmaro
