// The sky as triangles of view directions: a dome above the horizon, so that no pixel below it
// is spent on sky the ground hides anyway, and the far city's skyline standing on the horizon
// all round, blocks of varying height in narrow bands of direction, so that a pixel of either
// costs no more than writing its colour.
#pragma once

#include <vector>

#include "platform/engine/math.h"

namespace velmaro::render {

inline constexpr int kSkylineBands = 160;

// The height of band `band` (0 to kSkylineBands - 1, round from straight behind -Z through
// +X): the sine of the elevation its top stands at.
float skyline_height(int band);

// Two triangles a band, from well below the horizon up to the band's top, as directions from
// the eye (each a point on the unit cylinder about the vertical).
std::vector<vec3> skyline_triangles();

// The dome from the horizon up to the zenith, its rings closer together near the horizon,
// where the sky's colour changes fastest.
std::vector<vec3> sky_dome_triangles();

}  // namespace velmaro::render
