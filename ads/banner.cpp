#include "ads/banner.h"

#include "ads/ad_settings.h"
#include "platform/services/services.h"

namespace velmaro::ads {

void Banner::RequestBanner() {
  view_ = services().display_ads().create_banner_view(
      ad_setting(services(), ad_settings::kStandaloneBannerUnit), kStandardBannerSize,
      AdPosition::top);
  view_->load(game_ad_request(services()));
}

void Banner::on_destroy() {
  // The page that asked for the banner is gone: the next scene shows only its own.
  if (view_) view_->destroy();
}

}  // namespace velmaro::ads
