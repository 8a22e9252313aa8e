// Registers the economy's components under the names scenes use, and routes the ad broker's
// rewards to the wallet.
#pragma once

namespace velmaro {

class TypeRegistry;

// MoneySave; money, money1 to money29; buyMoto, buyRetro1, buyRetro2.
void register_economy_types(TypeRegistry& registry);

}  // namespace velmaro
