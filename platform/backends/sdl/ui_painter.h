// The 2D layer, drawn with Dear ImGui over the 3D view: the laid-out UI elements of the
// scenes (panels, texts, buttons with hover and pressed looks, hold controls, the compass
// strip), the words on the world's signs, the immediate-mode GUI pass's buttons, the banners
// and the full-screen ad on screen, and short notices.
#pragma once

#include <optional>
#include <set>
#include <string>

#include <glm/mat4x4.hpp>

#include <nlohmann/json.hpp>

#include "platform/backends/sdl/window_controls.h"
#include "platform/backends/shared/recorded_services.h"
#include "platform/simulated_ads/ad_overlay.h"

struct ImDrawList;
struct ImFont;

namespace velmaro {

class World;

struct PointerState {
  float x = -1.0f;
  float y = -1.0f;
  bool down = false;
};

struct PaintInput {
  World& world;
  int width;
  int height;
  const RecordedGui& gui;
  const nlohmann::json& ads;  // the simulated networks' snapshot (banners on screen)
  std::optional<simulated_ads::AdOverlay> overlay;
  PointerState pointer;
  float banner_scale;  // screen pixels per banner unit at 1080 rows
  std::string notice;  // empty: none
  std::optional<TouchStick> stick;
  std::optional<glm::mat4> view_projection;  // the 3D view's, for the words on signs
  std::set<std::string> held_keys;           // hold controls drawn pressed
};

// Paints the layer into the draw list with the font (sizes are in screen pixels).
void paint_ui(ImDrawList& list, ImFont& font, const PaintInput& input);

}  // namespace velmaro
