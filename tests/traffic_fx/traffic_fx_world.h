// A world with the engine's, the packages' and the traffic and effects types, run in frames
// of a quarter second so that game time adds up exactly.
#pragma once

#include "platform/engine/log.h"
#include "platform/engine/type_registry.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"
#include "platform/packages/package_types.h"
#include "traffic_fx/traffic_fx_types.h"

namespace velmaro::testing {

inline const TypeRegistry& traffic_fx_types() {
  static const TypeRegistry registry = [] {
    TypeRegistry r;
    register_engine_types(r);
    register_package_types(r);
    register_traffic_fx_types(r);
    return r;
  }();
  return registry;
}

struct TrafficFxWorld {
  static constexpr float kFrameSeconds = 0.25f;

  Services services;
  World world{traffic_fx_types(), services};

  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) world.run_frame(kFrameSeconds);
  }
  Object& object(const char* name, vec3 position = vec3(0.0f)) {
    Object& made = world.create_object(name);
    made.set_position(position);
    return made;
  }
  int count_named(std::string_view name) const {
    int n = 0;
    for (const Object* o : world.objects()) n += o->name() == name;
    return n;
  }
};

}  // namespace velmaro::testing
