/*
 * Fills one registry with the component types of the engine, the packages and the game's own areas
 * by calling their register functions in turn. A type added inside one of those functions needs no
 * change here; a new area does.
 */
#include "game/game_types.h"

#include "ads/ads_types.h"
#include "device/device_types.h"
#include "economy/economy_types.h"
#include "menus/menus_types.h"
#include "platform/engine/type_registry.h"
#include "platform/engine/ui.h"
#include "platform/packages/package_types.h"
#include "riding/riding_types.h"
#include "save_travel/save_travel_types.h"
#include "traffic_fx/traffic_fx_types.h"

namespace velmaro {

void register_game_types(TypeRegistry& registry) {
  register_engine_types(registry);
  register_package_types(registry);
  register_ads_types(registry);
  register_economy_types(registry);
  register_menus_types(registry);
  register_device_types(registry);
  register_riding_types(registry);
  register_save_travel_types(registry);
  register_traffic_fx_types(registry);
}

}  // namespace velmaro
