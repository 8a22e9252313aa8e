// The riding and character behaviours: the mount prompt, camera modes, the rider's hand
// strides, animation-state hooks and the treadmill stations.
#pragma once

namespace velmaro {

class TypeRegistry;
// Registers every riding component type under the name scenes use.
void register_riding_types(TypeRegistry& registry);

}  // namespace velmaro
