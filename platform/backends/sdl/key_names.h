// A key's name as the game knows it (platform/services/key_names.h): lower-case letters and
// digits, "escape" (also the phone's back button), "space", "shift", "ctrl", "alt", "enter",
// "tab", "up", "down", "left", "right", "f1" ... and SDL's own lower-cased name for the rest;
// "" for a key SDL has no name for.
#pragma once

#include <string>

namespace velmaro {

std::string key_name(int sdl_keycode);

}  // namespace velmaro
