/*
 * Paints the 2D layer over the game as shapes and text in an ImGui draw list, using no ImGui
 * widgets. paint_ui runs the passes in a fixed order, and because later shapes cover earlier ones,
 * that order is the layering: words in the world lowest, then the interface objects, the GUI pass
 * buttons, the banners, the touch stick, the ad overlay and the notice. The passes read their
 * state from the world and PaintInput and only draw; the pointer chooses colours here and triggers
 * nothing. Coordinates are pixels from the top left corner.
 */
#include "platform/backends/sdl/ui_painter.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>

#include <cmath>
#include <string_view>

#include <glm/geometric.hpp>

#include "platform/engine/camera.h"
#include "platform/engine/ui.h"
#include "platform/engine/ui_layout.h"
#include "platform/engine/world.h"
#include "platform/packages/compass.h"
#include "platform/packages/sign.h"

namespace velmaro {
namespace {

// The fourth figure is opacity out of 255: panels let the scene show through, while the ad
// background hides it fully.
constexpr ImU32 kPanel = IM_COL32(16, 22, 34, 150);
constexpr ImU32 kButton = IM_COL32(38, 92, 160, 235);
constexpr ImU32 kButtonHover = IM_COL32(58, 122, 200, 245);
constexpr ImU32 kButtonPressed = IM_COL32(24, 64, 118, 255);
constexpr ImU32 kButtonDisabled = IM_COL32(70, 76, 88, 200);
constexpr ImU32 kOutline = IM_COL32(255, 255, 255, 90);
constexpr ImU32 kText = IM_COL32(250, 250, 250, 255);
constexpr ImU32 kAdBackground = IM_COL32(24, 24, 28, 255);
constexpr ImU32 kAdMark = IM_COL32(255, 196, 0, 255);
constexpr ImU32 kShadow = IM_COL32(0, 0, 0, 200);
constexpr ImU32 kTick = IM_COL32(255, 255, 255, 150);

// The same colour serves a marker and its label; a kind not listed here is light grey.
ImU32 mark_colour(std::string_view kind) {
  if (kind == "bundle") return IM_COL32(80, 220, 90, 255);
  if (kind == "shop") return IM_COL32(255, 150, 30, 255);
  if (kind == "door" || kind == "exit") return IM_COL32(90, 170, 255, 255);
  if (kind == "horse") return IM_COL32(205, 140, 80, 255);
  return IM_COL32(230, 230, 230, 255);
}

// Holds references to the caller's list and font, so it must not outlive the paint_ui call that
// makes it.
struct Painter {
  ImDrawList& list;
  ImFont& font;

  // Wraps at the rectangle's width and centres the wrapped block. A block taller than the
  // rectangle sticks out equally above and below, and the clip cuts it at the edges.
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

// The right and bottom edges are outside, so two rectangles that share an edge never both claim
// the pointer.
bool contains(const GuiRect& r, const PointerState& p) {
  return p.x >= r.left && p.x < r.left + r.width && p.y >= r.top && p.y < r.top + r.height;
}

// A strip 180 degrees wide: the heading's ticks and letters, and the markers within it, those
// beyond it pinned to its ends; the marker nearest the middle is named under the strip.
void paint_compass(Painter& paint, const Compass& compass, const GuiRect& rect, float font) {
  paint.box(rect, kPanel, rect.height * 0.3f, true);
  const float middle = rect.left + rect.width * 0.5f;
  const float per_degree = rect.width / 180.0f;
  const float heading = compass.heading();
  static constexpr const char* kLetters[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  for (int tick = 0; tick < 360; tick += 15) {
    // The shortest signed turn from the heading to the tick, from -180 up to 180. Tick 15 at
    // heading 345 gives 210 - 180 = 30, to the right; tick 345 at heading 15 gives -30.
    float offset = std::fmod(float(tick) - heading + 540.0f, 360.0f) - 180.0f;
    // The strip reaches 90 degrees to each side; stopping at 88 keeps ticks off its rounded ends.
    if (std::abs(offset) > 88.0f) continue;
    const float x = middle + offset * per_degree;
    // Each third tick is longer and carries letters: tick 135 has index 3, "SE".
    const bool named = tick % 45 == 0;
    const float length = rect.height * (named ? 0.28f : 0.14f);
    paint.list.AddLine({x, rect.top + rect.height - length}, {x, rect.top + rect.height}, kTick,
                       2.0f);
    if (named)
      paint.text_centred({x - 40.0f, rect.top + 2.0f, 80.0f, rect.height * 0.5f},
                         kLetters[tick / 45], font * 0.8f, kText);
  }
  const CompassMark* nearest = nullptr;
  for (const CompassMark& mark : compass.marks()) {
    // A marker at 120 degrees is drawn at 86; on a strip 360 pixels wide that is 172 pixels right
    // of the middle.
    const float clamped = std::clamp(mark.bearing, -86.0f, 86.0f);
    const float x = middle + clamped * per_degree;
    const float y = rect.top + rect.height * 0.68f;
    const float r = rect.height * (mark.kind == "bundle" ? 0.12f : 0.17f);
    const ImU32 colour = mark_colour(mark.kind);
    paint.list.AddQuadFilled({x, y - r}, {x + r, y}, {x, y + r}, {x - r, y}, colour);
    paint.list.AddQuad({x, y - r}, {x + r, y}, {x, y + r}, {x - r, y}, kShadow, 1.5f);
    // Compares the true bearing, not the clamped one, so a marker pinned to an end is never named.
    // Of two equally near the middle, the first keeps the label.
    if (!mark.label.empty() && std::abs(mark.bearing) < 20.0f &&
        (!nearest || std::abs(mark.bearing) < std::abs(nearest->bearing)))
      nearest = &mark;
  }
  // The fixed pointer for the heading, drawn after the markers so that they do not cover it.
  paint.list.AddTriangleFilled({middle - 7.0f, rect.top}, {middle + 7.0f, rect.top},
                               {middle, rect.top + 10.0f}, kAdMark);
  if (nearest) {
    const std::string label =
        nearest->label + "  " + std::to_string(int(std::lround(nearest->distance))) + " m";
    // This box lies below the compass's own rectangle, so a layout needs room for it there.
    const GuiRect under{rect.left, rect.top + rect.height + 4.0f, rect.width, font * 1.3f};
    paint.box(under, kPanel, 6.0f, false);
    paint.text_centred(under, label, font, mark_colour(nearest->kind));
  }
}

// The words of every sign in view, over the sign's origin, with a shadow so that they read
// against any facade; nearer signs are drawn last.
void paint_signs(Painter& paint, const PaintInput& in) {
  if (!in.view_projection) return;
  const Camera* camera = in.world.main_camera();
  if (!camera) return;
  const vec3 eye = camera->object().position();
  const glm::mat4& vp = *in.view_projection;
  // Projects a world point to pixels: dividing by w gives -1 to 1 across the view, so 0.5 on a
  // 1280 wide screen lands at 960. The vertical axis is flipped because pixels count downwards.
  const auto to_screen = [&](vec3 p) -> std::optional<ImVec2> {
    const glm::vec4 clip = vp * glm::vec4(p, 1.0f);
    // At or behind the eye w is near zero or negative, and the division would throw the point far
    // off or mirror it.
    if (clip.w <= 0.05f) return std::nullopt;
    return ImVec2{(clip.x / clip.w * 0.5f + 0.5f) * float(in.width),
                  (0.5f - clip.y / clip.w * 0.5f) * float(in.height)};
  };
  struct Placed {
    const Sign* sign;
    float distance;
  };
  std::vector<Placed> shown;
  for (const Object* object : in.world.objects()) {
    if (!object->active()) continue;
    const Sign* sign = object->find<Sign>();
    if (!sign || !sign->enabled() || sign->text().empty()) continue;
    const vec3 at = object->position();
    const float distance = glm::distance(at, eye);
    if (distance > sign->range) continue;
    // A one-sided sign is skipped when the eye is behind its face or exactly edge-on.
    if (!sign->two_sided && glm::dot(object->forward(), eye - at) <= 0.0f) continue;
    shown.push_back({sign, distance});
  }
  std::sort(shown.begin(), shown.end(),
            [](const Placed& a, const Placed& b) { return a.distance > b.distance; });
  // Words in the world never run under the HUD: a sign whose words would is left out.
  std::vector<GuiRect> hud;
  // Collects the rectangles that signs must avoid once, before the signs are placed. Only active
  // objects with text, a button or a compass count, so a bare progress bar does not push words
  // away.
  for (const Object* object : in.world.objects()) {
    if (!object->active()) continue;
    if (!object->find<UiText>() && !object->find<UiButton>() && !object->find<Compass>()) continue;
    if (const auto rect = ui_rect(*object, {in.width, in.height})) hud.push_back(*rect);
  }
  // Two rectangles overlap when they do so on both axes; merely touching edges do not count.
  const auto under_hud = [&](const GuiRect& words) {
    for (const GuiRect& r : hud)
      if (words.left < r.left + r.width && r.left < words.left + words.width &&
          words.top < r.top + r.height && r.top < words.top + words.height)
        return true;
    return false;
  };
  for (const Placed& placed : shown) {
    const Object& object = placed.sign->object();
    const vec3 at = object.position();
    const auto centre = to_screen(at);
    // A second point, one line height up the sign, shows how tall a line appears from here, with
    // distance and tilt included.
    const auto top = to_screen(at + object.up() * placed.sign->height);
    if (!centre || !top) continue;
    const float line = std::abs(centre->y - top->y);
    // Words under 7 pixels tall would be an unreadable smear.
    if (line < 7.0f) continue;
    const std::string& text = placed.sign->text();
    // The cap stops a sign close to the eye from filling the view: a line of 200 pixels on a 1080
    // high screen asks for 160 and gets 86.4.
    const float size = std::min(line * 0.8f, float(in.height) * 0.08f);
    // Fades out over the last fifth of its range.
    const float fade = std::clamp(
        (placed.sign->range - placed.distance) / (placed.sign->range * 0.2f), 0.0f, 1.0f);
    // Scales the opacity alone and leaves the colour bits as they are. At distance 45 with a range
    // of 50, fade is 5 / 10 = 0.5, and the shadow's 200 becomes 100.
    const auto alpha = [&](ImU32 colour) {
      const auto a = static_cast<unsigned>(float((colour >> IM_COL32_A_SHIFT) & 0xFF) * fade);
      return (colour & ~IM_COL32_A_MASK) | (a << IM_COL32_A_SHIFT);
    };
    const bool boarded = !placed.sign->two_sided;
    // Boards carry white words; an amount rising in the open is gold.
    const ImU32 colour = alpha(boarded ? kText : kAdMark);
    std::vector<std::string_view> lines;
    // When no line break is left, end is the text's size, and the step past it ends the loop. A
    // trailing break yields an empty last line, which still takes up height. The pieces point into
    // the sign's text and copy nothing.
    for (std::size_t start = 0; start <= text.size();) {
      const std::size_t end = std::min(text.find('\n', start), text.size());
      lines.emplace_back(text.data() + start, end - start);
      start = end + 1;
    }
    float widest = 0.0f;
    for (const std::string_view part : lines)
      widest = std::max(
          widest,
          paint.font.CalcTextSizeA(size, FLT_MAX, 0.0f, part.data(), part.data() + part.size()).x);
    const float tall = size * float(lines.size());
    // Tests the whole block of lines, so a sign is either drawn complete or not at all.
    if (under_hud({centre->x - widest * 0.5f, centre->y - tall * 0.5f, widest, tall})) continue;
    float y = centre->y - size * float(lines.size()) * 0.5f;
    for (const std::string_view part : lines) {
      const ImVec2 extent =
          paint.font.CalcTextSizeA(size, FLT_MAX, 0.0f, part.data(), part.data() + part.size());
      const ImVec2 corner{centre->x - extent.x * 0.5f, y};
      // The shadow goes first, two pixels down and right, and fades with the words.
      paint.list.AddText(&paint.font, size, {corner.x + 2.0f, corner.y + 2.0f}, alpha(kShadow),
                         part.data(), part.data() + part.size());
      paint.list.AddText(&paint.font, size, corner, colour, part.data(), part.data() + part.size());
      y += size;
    }
  }
}

// Draws each active object that has a screen rectangle, in the world's order, so a later object
// covers an earlier one. An object gets at most one background, chosen in the order bar, hold key,
// button, plain fill, and its text goes on top.
void paint_elements(Painter& paint, const PaintInput& in) {
  const ScreenSize screen{in.width, in.height};
  for (Object* object : in.world.objects()) {
    if (!object->active()) continue;
    const auto rect = ui_rect(*object, screen);
    if (!rect) continue;
    const UiText* text = object->find<UiText>();
    const UiButton* button = object->find<UiButton>();
    const UiHoldKey* hold = object->find<UiHoldKey>();
    const float font = ui_font_pixels(*object, screen);
    const float rounding = std::min(rect->height * 0.25f, 12.0f);
    if (const Compass* compass = object->find<Compass>()) {
      paint_compass(paint, *compass, *rect, font);
      // A compass paints all of its own look; a text or button on the same object is not drawn.
      continue;
    }
    if (const UiProgressBar* bar = object->find<UiProgressBar>()) {
      paint.box(*rect, kPanel, rect->height * 0.5f, true);
      GuiRect filled = *rect;
      filled.width *= std::clamp(bar->fraction, 0.0f, 1.0f);
      // A fill narrower than a pixel is left out, so an empty bar shows only its panel.
      if (filled.width >= 1.0f) paint.box(filled, kButtonHover, rect->height * 0.5f, false);
    } else if (hold) {
      // The pressed look follows the set of held keys rather than the pointer.
      const bool held = in.held_keys.count(hold->key) != 0;
      paint.box(*rect, held ? kButtonPressed : kButton, rect->height * 0.5f, true);
    } else if (button) {
      ImU32 fill = kButton;
      // Checked before the pointer, so a disabled button never lights up under it.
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

// Draws the buttons of the latest GUI pass. One without a font size of its own gets 45 percent of
// its height, at least 14 pixels: 40 high gives 18.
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
  // Where the state holds no banner list, the empty array makes the loop do nothing.
  const auto banners = in.ads.value("/display/banners"_json_pointer, nlohmann::json::array());
  for (const auto& banner : banners) {
    // Both flags must be set, and a missing one counts as false.
    if (!banner.value("on_screen", false) || !banner.value("visible", false)) continue;
    const float w = banner["size"].value("width", 320) * scale;
    const float h = banner["size"].value("height", 50) * scale;
    const std::string position = banner.value("position", "bottom");
    const float left = (static_cast<float>(in.width) - w) * 0.5f;
    // Tests for a position that starts with "top"; anything else goes to the bottom edge. Banners
    // are centred across the screen either way.
    const float top = position.rfind("top", 0) == 0 ? 0.0f : static_cast<float>(in.height) - h;
    const GuiRect rect{left, top, w, h};
    paint.box(rect, kAdBackground, 0.0f, true);
    // Smaller words for a long unit name, so that they stay on one line inside the box.
    const std::string words = "Test ad - banner " + banner.value("unit", std::string());
    const float wide = paint.font.CalcTextSizeA(h * 0.4f, FLT_MAX, 0.0f, words.c_str()).x;
    // Text width grows in step with font size, so one measurement is enough. On a 320 by 50 box,
    // words 400 wide at size 20 shrink to 20 * 300.8 / 400, about 15.
    const float size = wide > w * 0.94f ? h * 0.4f * w * 0.94f / wide : h * 0.4f;
    paint.text_centred(rect, words, size, kAdMark);
  }
}

// The caller must have checked that an overlay is set, as it is dereferenced at once. The
// background is opaque and covers the passes drawn before it; text is placed by fractions of the
// height, so it keeps its proportions on any screen.
void paint_overlay(Painter& paint, const PaintInput& in) {
  const simulated_ads::AdOverlay& overlay = *in.overlay;
  const float w = static_cast<float>(in.width);
  const float h = static_cast<float>(in.height);
  paint.box({0, 0, w, h}, kAdBackground, 0.0f, false);
  paint.text_centred({0, h * 0.30f, w, h * 0.12f}, "TEST AD", h * 0.10f, kAdMark);
  paint.text_centred({0, h * 0.45f, w, h * 0.08f}, overlay.title, h * 0.045f, kText);
  paint.text_centred({0, h * 0.58f, w, h * 0.08f}, overlay.countdown, h * 0.05f, kText);
  // Without a button the overlay shows only its words.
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
  // Equals 1 on a screen 1080 pixels high and about 0.67 at 720; only the banners use it.
  const float scale = static_cast<float>(input.height) / 1080.0f;
  paint_signs(paint, input);
  paint_elements(paint, input);
  paint_gui_pass(paint, input);
  paint_banners(paint, input, input.banner_scale * scale);
  // The stick is left out while an ad overlay covers the game.
  if (input.stick && !input.overlay) {
    const TouchStick& stick = *input.stick;
    list.AddCircleFilled({stick.centre.x, stick.centre.y}, stick.radius, kPanel, 48);
    list.AddCircle({stick.centre.x, stick.centre.y}, stick.radius, kOutline, 48, 2.0f);
    list.AddCircleFilled({stick.knob.x, stick.knob.y}, stick.radius * 0.42f, kButton, 32);
  }
  if (input.overlay) paint_overlay(paint, input);
  // Comes after the overlay so that a notice stays readable even over a full-screen ad.
  if (!input.notice.empty()) {
    const float w = static_cast<float>(input.width);
    const float h = static_cast<float>(input.height);
    // Under the menu's title, clear of its rows of buttons at every shape of screen.
    const GuiRect rect{w * 0.3f, h * 0.29f, w * 0.4f, h * 0.07f};
    paint.box(rect, kPanel, 10.0f, true);
    paint.text_centred(rect, input.notice, rect.height * 0.45f, kText);
  }
}

}  // namespace velmaro
