// Registers the advertising components under the names scenes use.
#pragma once

namespace velmaro {

class TypeRegistry;

// Ad, Aspect_ratio, Banner, Interstitial, VideoAdsInitialiser.
void register_ads_types(TypeRegistry& registry);

}  // namespace velmaro
