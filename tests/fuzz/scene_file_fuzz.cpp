// Feeds arbitrary text to the scene file reader, with every component type of the game.
// Besides not crashing, leaking or reading out of bounds, a refused file must be one
// SceneError that names the file; anything else escaping the reader is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/game_types.h"
#include "platform/engine/scene_file.h"
#include "platform/engine/type_registry.h"

namespace {

const velmaro::TypeRegistry& game_types() {
  static const velmaro::TypeRegistry types = [] {
    velmaro::TypeRegistry registry;
    velmaro::register_game_types(registry);
    return registry;
  }();
  return types;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = "scenes/Fuzz.json";
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    velmaro::parse_scene(text, "Fuzz", file, game_types());
  } catch (const velmaro::SceneError& error) {
    if (std::string(error.what()).rfind(file + ": ", 0) != 0) std::abort();
  }
  return 0;
}
