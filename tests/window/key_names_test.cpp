// The window names every key the way the scripts, scenes and config files may: a recording
// replays, and a name the game refuses is one no key has.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <set>
#include <string>

#include "platform/backends/sdl/key_names.h"
#include "platform/services/key_names.h"

namespace velmaro {
namespace {

TEST(KeyNames, EveryKeyTheWindowNamesIsAKeyNameAndEveryNamedKeyIsOne) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  std::set<std::string> named;
  for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
    const auto scancode = static_cast<SDL_Scancode>(code);
    if (*SDL_GetScancodeName(scancode) == '\0') continue;
    // As the key of that place on the keyboard, and as the key the layout puts there.
    for (SDL_Keycode key : {SDL_SCANCODE_TO_KEYCODE(scancode), SDL_GetKeyFromScancode(scancode)}) {
      const std::string name = key_name(key);
      if (key == SDLK_UNKNOWN) continue;
      EXPECT_TRUE(is_key_name(name)) << "scancode " << code << ": \"" << name << "\"";
      named.insert(name);
    }
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  for (std::string_view name : kNamedKeys) EXPECT_TRUE(named.count(std::string(name))) << name;
}

TEST(KeyNames, OneCharacterIsAKeyButNotAnUpperCaseLetterASpaceOrTwoCharacters) {
  for (const char* name : {"w", "1", "-", "\\", "\xc3\xb6", "space", "keypad 1", "f24"})
    EXPECT_TRUE(is_key_name(name)) << name;
  for (const char* name :
       {"", "W", " ", "\t", "ab", "nosuchkey", "left shift", "\xc3", "\xc3\xb6x"})
    EXPECT_FALSE(is_key_name(name)) << name;
}

}  // namespace
}  // namespace velmaro
