#include "platform/packages/package_types.h"

#include "platform/engine/type_registry.h"

namespace velmaro {

// Each package registers its types here, one line a type.
void register_package_types(TypeRegistry& registry) { (void)registry; }

}  // namespace velmaro
