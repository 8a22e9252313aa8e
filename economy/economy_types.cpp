/*
 * Fills the type registry so that a scene naming the wallet, a money bundle or a sale point gets
 * the matching C++ class.
 */
#include "economy/economy_types.h"

#include <string>
#include <utility>

#include "economy/money_pickup.h"
#include "economy/money_save.h"
#include "economy/vehicle_shop.h"
#include "platform/engine/type_registry.h"

namespace velmaro {
namespace {

// "money" for slot 0, then "money1" to "money29".
template <int... Slots>
void register_pickups(TypeRegistry& registry, std::integer_sequence<int, Slots...>) {
  (registry.add<MoneyPickup<Slots>>(Slots == 0 ? std::string("money")
                                               : "money" + std::to_string(Slots)),
   ...);
}

}  // namespace

void register_economy_types(TypeRegistry& registry) {
  registry.add<MoneySave>("MoneySave");
  // The numbers 0 to 29 become the template's Slots, and its fold adds one MoneyPickup class per
  // number, so raising kSlots registers the further names by itself.
  register_pickups(registry, std::make_integer_sequence<int, wallet_keys::kSlots>());
  registry.add<buyMoto>("buyMoto");
  registry.add<buyRetro1>("buyRetro1");
  registry.add<buyRetro2>("buyRetro2");
}

}  // namespace velmaro
