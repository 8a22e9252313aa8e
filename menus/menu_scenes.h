// The scenes the menus lead to.
#pragma once

namespace velmaro {

inline constexpr const char* kMainMenuScene = "ToMenu";
inline constexpr const char* kFirstPlayScene = "ToHome1";

}  // namespace velmaro
