// The component types the vehicle tests build their worlds with: the engine's, the packages'
// and the traffic components that carry vehicles' sparks.
#pragma once

#include "platform/engine/type_registry.h"
#include "platform/engine/ui.h"
#include "platform/packages/package_types.h"
#include "traffic_fx/traffic_fx_types.h"

namespace velmaro::testing {

inline const TypeRegistry& vehicle_types() {
  static const TypeRegistry registry = [] {
    TypeRegistry r;
    register_engine_types(r);
    register_package_types(r);
    register_traffic_fx_types(r);
    return r;
  }();
  return registry;
}

}  // namespace velmaro::testing
