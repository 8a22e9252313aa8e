// How each named material looks, read from config/materials.json: base colour, a procedural
// texture, the texture's scale and offset, and emitted light. A renderer's `Material` (its
// name and the offset code scrolls) picks its entry here by name.
//
//   {"materials": {"Default": {"color": [0.8, 0.8, 0.8]},
//                  "Road": {"color": [0.3, 0.3, 0.32], "texture": "road",
//                           "texture_scale": [1, 8], "texture_offset": [0, 0],
//                           "texture_filter": "nearest", "emissive": [0, 0, 0]}}}
//
// Only "color" is required; "Default" must exist.
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/math.h"

namespace velmaro {

// Procedural textures, made in the shader from the surface's texture coordinates.
enum class TextureKind {
  none,
  road,      // asphalt with a dashed centre line and edge lines along V
  sidewalk,  // square paving slabs
  bricks,
  windows,  // a facade: rows of lit and unlit windows
  water,    // moving ripples
  grass,
  poster,  // a billboard picture in a frame
  checker,
  stripes,  // diagonal warning stripes
  wood,
};

// How a texture is read where one texel covers more than a pixel; where it covers less,
// mipmaps serve either way. Nearest keeps hard edges (window panes, stripes) crisp up close
// and costs less to read; linear blends grain and noise smoothly.
enum class TextureFilter { linear, nearest };

std::optional<TextureKind> texture_kind_from_name(std::string_view name);
std::string texture_kind_names();

struct MaterialLook {
  vec3 color{0.8f};  // linear RGB, 0..1
  TextureKind texture = TextureKind::none;
  vec2 texture_scale{1.0f};  // repeats across the surface
  // Above 0: a repeat (for "windows", a window) about every so many metres across and up each
  // face, rounded to whole repeats, so that buildings of any size share one storey height.
  // Replaces texture_scale.
  vec2 texture_metres{0.0f};
  vec2 texture_offset{0.0f};  // added to the material's own (scrolling) offset
  vec3 emissive{0.0f};        // light the surface gives regardless of the sun
  TextureFilter filter = TextureFilter::linear;
};

class MaterialConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class MaterialCatalog {
 public:
  // Throws MaterialConfigError naming `file` and the key that is wrong.
  static MaterialCatalog read(const nlohmann::json& root,
                              std::string_view file = "config/materials.json");

  // Null when the catalog has no material of that name.
  const MaterialLook* find(std::string_view name) const;
  // The look of that name, or of "Default" when there is none.
  const MaterialLook& look(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, MaterialLook, std::less<>> looks_;
};

}  // namespace velmaro
