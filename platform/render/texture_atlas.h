// The procedural textures, made once at start on the CPU: one layer of a 2D texture array
// per texture kind, repeating, mipmapped. Sampling a texture is much cheaper than computing
// noise per pixel, which matters on a software rasteriser and on a phone alike.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/packages/material_catalog.h"

namespace velmaro::render {

constexpr int kTextureSize = 128;   // texels a side, per layer
constexpr int kTextureLayers = 11;  // one per TextureKind, in the enum's order

// RGBA texels of one kind's layer. Each channel holds half the factor the base colour is
// multiplied by, so that marks can be brighter than the base (255 is a factor of 2).
std::vector<std::uint8_t> make_texture(TextureKind kind);

}  // namespace velmaro::render
