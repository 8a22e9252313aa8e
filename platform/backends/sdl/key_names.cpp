/*
 * Turns an SDL keycode into its script name: left and right modifiers, the two enter keys, and
 * escape and the back key share a name, while other keys take SDL's own name in lower case.
 */
#include "platform/backends/sdl/key_names.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace velmaro {

std::string key_name(int sdl_keycode) {
  switch (sdl_keycode) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return "escape";
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return "shift";
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return "ctrl";
    case SDLK_LALT:
    case SDLK_RALT:
      return "alt";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return "enter";
    default:
      break;
  }
  std::string name = SDL_GetKeyName(static_cast<SDL_Keycode>(sdl_keycode));
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

}  // namespace velmaro
