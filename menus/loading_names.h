// The names the loading pages share.
#pragma once

namespace velmaro {

inline constexpr const char* kLevelNameKey = "LevelName";  // preference key, only ever written
inline constexpr const char* kIntermediatePage = "LoadingBars/scene2";

}  // namespace velmaro
