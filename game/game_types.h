// Every component type the scenes may name, from the engine, the packages and the game.
#pragma once

namespace velmaro {

class TypeRegistry;
void register_game_types(TypeRegistry& registry);

}  // namespace velmaro
