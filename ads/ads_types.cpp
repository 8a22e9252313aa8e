/*
 * Ties each class to a string kept apart from its C++ name, so a class can be renamed or change
 * namespace without touching the scenes.
 */
#include "ads/ads_types.h"

#include "ads/ad.h"
#include "ads/aspect_ratio.h"
#include "ads/banner.h"
#include "ads/interstitial.h"
#include "ads/video_ads_initialiser.h"
#include "platform/engine/type_registry.h"

namespace velmaro {

void register_ads_types(TypeRegistry& registry) {
  registry.add<Ad>("Ad");
  registry.add<Aspect_ratio>("Aspect_ratio");
  registry.add<ads::Banner>("Banner");
  registry.add<ads::Interstitial>("Interstitial");
  registry.add<ads::VideoAdsInitialiser>("VideoAdsInitialiser");
}

}  // namespace velmaro
