// Registers the traffic and effects behaviours with the scene loader.
#pragma once

namespace velmaro {

class TypeRegistry;
void register_traffic_fx_types(TypeRegistry& registry);

}  // namespace velmaro
