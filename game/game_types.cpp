#include "game/game_types.h"

#include "platform/engine/type_registry.h"
#include "platform/engine/ui.h"
#include "platform/packages/package_types.h"

namespace velmaro {

void register_game_types(TypeRegistry& registry) {
  register_engine_types(registry);
  register_package_types(registry);
}

}  // namespace velmaro
