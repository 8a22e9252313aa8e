// The names the scenes and the script use for keys: lower-case letters and digits, "escape"
// (also the phone's back button), "space", "shift", "ctrl", "alt", "enter", "tab",
// "up", "down", "left", "right", "f1" ... and SDL's own lower-cased name for the rest.
#pragma once

#include <string>

namespace velmaro {

std::string key_name(int sdl_keycode);

}  // namespace velmaro
