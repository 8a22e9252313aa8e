// The save and travel components: the save slot, the doors between scenes, the scene buttons,
// the follow camera's arrival placement and the streaming zones.
#pragma once

namespace velmaro {

class TypeRegistry;
// Registers every save and travel component type under the name scenes use.
void register_save_travel_types(TypeRegistry& registry);

}  // namespace velmaro
