/*
 * Adds the six save and travel component types to the registry it is given, each under a string
 * equal to its class name.
 */
#include "save_travel/save_travel_types.h"

#include "platform/engine/type_registry.h"
#include "save_travel/additive_load.h"
#include "save_travel/arrival_placement.h"
#include "save_travel/go.h"
#include "save_travel/load_city.h"
#include "save_travel/load_home_scene.h"
#include "save_travel/save_system.h"

namespace velmaro {

void register_save_travel_types(TypeRegistry& registry) {
  // Scenes refer to these strings, so renaming a class must leave its string unchanged.
  registry.add<SaveSystem>("SaveSystem");
  registry.add<LoadHomeScene>("LoadHomeScene");
  registry.add<LoadCity>("LoadCity");
  registry.add<Go>("Go");
  registry.add<ArrivalPlacement>("ArrivalPlacement");
  registry.add<AdditiveLoad>("AdditiveLoad");
}

}  // namespace velmaro
