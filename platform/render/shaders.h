// The renderer's GLSL ES 3.00 programs: lit instanced surfaces with procedural textures and
// fog, their depth alone, the sky and its skyline, camera-facing particle sprites, and the scaled
// world stretched over the frame.
#pragma once

#include <string>

namespace velmaro::render::shaders {

// The surface's sources come without their version line: surface_source puts it first, then
// TEXTURED for the textured program.
extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
std::string surface_source(const char* body, bool textured);
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSkylineVertex;
extern const char* const kSkylineFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
extern const char* const kStretchVertex;
extern const char* const kStretchFragment;

}  // namespace velmaro::render::shaders
