// The renderer's GLSL ES 3.00 programs: lit instanced surfaces with procedural textures and
// fog, the sky, and camera-facing particle sprites.
#pragma once

namespace velmaro::render::shaders {

extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

}  // namespace velmaro::render::shaders
