// The menus and screens: the main menu, the pause screen and the loading pages.
#pragma once

namespace velmaro {

class TypeRegistry;
// Registers every menu component type under the name scenes use.
void register_menus_types(TypeRegistry& registry);

}  // namespace velmaro
