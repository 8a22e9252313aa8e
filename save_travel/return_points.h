// The fixed points the save slot returns the player to. They match the doors of the city
// scene, so they belong with the game's rules rather than with any one scene.
#pragma once

#include <optional>
#include <string>

#include "platform/engine/math.h"

namespace velmaro {

// The point in front of the city door into an interior, for the four interiors; none for any
// other level. The comparison is exact and case-sensitive.
std::optional<vec3> door_return_point(const std::optional<std::string>& level);

// A save file whose level is this name always loads at the home point.
inline constexpr const char* kHomeLevel = "xxHome";
vec3 home_return_point();

// A position that is not a fixed point is stored this far aside along x, and every Load of
// the save file adds it again (so repeated loads drift; kept as the game has always done).
inline constexpr float kReturnOffsetX = 2.0f;

}  // namespace velmaro
