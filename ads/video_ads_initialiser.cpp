#include "ads/video_ads_initialiser.h"

#include "ads/ad_settings.h"
#include "platform/services/services.h"
#include "platform/services/video_ads.h"

namespace velmaro::ads {

void VideoAdsInitialiser::on_start() {
  VideoAds& video = services().video_ads();
  // A second copy of the initialiser's scene finds the service ready and leaves it be.
  if (!video.is_supported() || video.is_initialised()) return;
  if (gameId.empty()) gameId = ad_setting(services(), ad_settings::kVideoGameId);
  video.initialise(gameId, /*test_mode=*/false);
}

void VideoAdsInitialiser::describe(TypeBuilder<VideoAdsInitialiser>& type) {
  type.field("gameId", &VideoAdsInitialiser::gameId);
}

}  // namespace velmaro::ads
