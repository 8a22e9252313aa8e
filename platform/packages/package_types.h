// Registers the packages' component types with the scene loader.
#pragma once

namespace velmaro {

class TypeRegistry;
void register_package_types(TypeRegistry& registry);

}  // namespace velmaro
