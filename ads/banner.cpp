/*
 * Creates and loads the banner through a local pointer that ends with the call, leaving the view
 * to the display-ad service.
 */
#include "ads/banner.h"

#include "ads/ad_settings.h"
#include "platform/services/services.h"

namespace velmaro::ads {

void Banner::RequestBanner() {
  const auto view = services().display_ads().create_banner_view(
      ad_setting(services(), ad_settings::kStandaloneBannerUnit), kStandardBannerSize,
      AdPosition::top);
  view->load(game_ad_request(services()));
}

}  // namespace velmaro::ads
