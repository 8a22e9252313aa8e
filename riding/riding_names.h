// Names the riding components share with the scenes: tags and animator data.
#pragma once

#include <string_view>

namespace velmaro::riding {

inline constexpr std::string_view kPlayerTag = "Player";  // the on-foot character
inline constexpr std::string_view kIdleTag = "Idle";      // horse states where the strides rest

}  // namespace velmaro::riding
