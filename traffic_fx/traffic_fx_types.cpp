/*
 * Ties four behaviour classes to string names in the registry passed by the caller.
 */
#include "traffic_fx/traffic_fx_types.h"

#include "platform/engine/type_registry.h"
#include "traffic_fx/col_calculate.h"
#include "traffic_fx/moto_dest.h"
#include "traffic_fx/particle_play.h"
#include "traffic_fx/scroll.h"

namespace velmaro {

void register_traffic_fx_types(TypeRegistry& registry) {
  // The names are plain literals, so renaming a class does not change its registered name.
  registry.add<MotoDest>("MotoDest");
  registry.add<ColCalculate>("ColCalculate");
  registry.add<Scroll>("Scroll");
  registry.add<Particle_play>("Particle_play");
}

}  // namespace velmaro
