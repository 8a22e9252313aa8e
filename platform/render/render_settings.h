// The look of light and distance, read from config/render.json: sun, ambient and sky light,
// the sky's colours, where fog begins, the field of view, the particle budget, and how each
// quality level draws the 3D world: its scale, the filter that stretches it over the window,
// whether a depth pre-pass goes first, and its multisample anti-aliasing.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/math.h"

namespace velmaro::render {

// How the decorative parts of an animated prop move while its animator is in a state: turn
// about `axis` (in the part's own frame, about its origin) at a steady rate, or swing to an
// angle over some seconds and stay there.
struct StateMotion {
  vec3 axis{0, 1, 0};
  float degrees_per_second = 0.0f;  // a steady turn, by game time
  float degrees = 0.0f;             // or a swing to this angle ...
  float seconds = 0.0f;             // ... taking this long
};

// How a picture drawn below full size is stretched over the window: nearest repeats each
// pixel (cheapest on a software rasteriser), linear blends neighbours (softer).
enum class StretchFilter { nearest, linear };

// How one quality level draws the 3D world.
struct LevelLook {
  float render_scale = 1.0f;  // fraction of the window's width and height, kMinRenderScale to 1
  StretchFilter stretch = StretchFilter::linear;
  // The depth of the large surfaces (boxes and planes) drawn first with colour off, so that
  // each pixel they hide is shaded once: it pays where shading costs more than a second pass
  // over that geometry.
  bool depth_prepass = false;
  // Samples a pixel for multisample anti-aliasing (1: off). Above 1 the world is drawn into a
  // multisampled picture, resolved before it is stretched; the driver's maximum caps it.
  int msaa = 1;
};

struct RenderSettings {
  vec3 sun_direction{-0.4f, -0.8f, -0.3f};  // the way the light travels, normalised on reading
  vec3 sun_color{0.9f, 0.85f, 0.75f};
  vec3 sky_ambient{0.35f, 0.4f, 0.5f};
  vec3 ground_ambient{0.2f, 0.18f, 0.15f};
  vec3 sky_zenith{0.25f, 0.45f, 0.8f};
  vec3 sky_horizon{0.7f, 0.8f, 0.9f};  // also the fog's colour
  float fog_start = 0.6f;              // fraction of the far clip where fog begins
  float field_of_view = 60.0f;         // vertical, degrees
  int max_particles_per_system = 400;
  std::string skin_material = "Skin";                             // heads and hands of figures
  std::string hair_material = "Hair";                             // the figures' hair
  std::string eye_material = "Eye";                               // and their eyes
  std::string trousers_material = "Trousers";                     // and their legs
  std::map<std::string, StateMotion, std::less<>> state_motions;  // by animator state name
  // By quality level name, each read from its own object of the file: "render_scale",
  // "stretch_filter" ("nearest" or "linear"), "depth_prepass" (true or false) and "msaa"
  // (samples a pixel: 1, 2, 4 or 8).
  std::map<std::string, float, std::less<>> render_scale;
  std::map<std::string, StretchFilter, std::less<>> stretch_filter;
  std::map<std::string, bool, std::less<>> depth_prepass;
  std::map<std::string, int, std::less<>> msaa;
};

inline constexpr float kMinRenderScale = 0.25f;

// Every key is required; throws std::runtime_error naming `file` and the key.
RenderSettings read_render_settings(const nlohmann::json& root,
                                    const std::string& file = "config/render.json");

// The look of each of the device's quality levels, by the level's index. Throws
// std::runtime_error naming `file` when a level lacks a scale, filter, pre-pass or msaa entry, or
// an entry names no level.
std::vector<LevelLook> level_looks(const RenderSettings& settings,
                                   const std::vector<std::string>& levels,
                                   const std::string& file = "config/render.json");

}  // namespace velmaro::render
