// The renderer's GLSL ES 3.00 programs: lit instanced surfaces with procedural textures and
// fog, the sky, camera-facing particle sprites, and the scaled world stretched over the frame.
#pragma once

namespace velmaro::render::shaders {

extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
extern const char* const kStretchVertex;
extern const char* const kStretchFragment;

}  // namespace velmaro::render::shaders
