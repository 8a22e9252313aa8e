/*
 * Makes one interstitial object at start and reuses it: each close loads the same object again, so
 * a later ShowAd can find it ready. The operations throw MissingReference when called before that
 * start.
 */
#include "ads/interstitial.h"

#include "ads/ad_hook.h"
#include "ads/ad_settings.h"
#include "platform/services/services.h"

namespace velmaro::ads {

void Interstitial::RequestInterstitial() {
  interstitial = services().display_ads().create_interstitial(
      ad_setting(services(), ad_settings::kStandaloneInterstitialUnit));
  interstitial->on_closed(
      as_hook(*this, "HandleOnAdClosed", [](Interstitial& self) { self.HandleOnAdClosed(); }));
  requestNewInterstitial();
}

void Interstitial::ShowAd() {
  // The qualified name is needed: inside this class a plain Interstitial means the component, not
  // the service's ad object that the pointer holds.
  velmaro::Interstitial& ad = need_ad(interstitial, "the scene's interstitial");
  if (ad.is_loaded()) ad.show();
}

void Interstitial::Destroy() {
  need_ad(interstitial, "the scene's interstitial").destroy();
}

void Interstitial::requestNewInterstitial() {
  need_ad(interstitial, "the scene's interstitial").load(game_ad_request(services()));
}

void Interstitial::HandleOnAdClosed() {
  requestNewInterstitial();
}

void Interstitial::describe(TypeBuilder<Interstitial>& type) {
  type.operation("ShowAd", &Interstitial::ShowAd)
      .operation("Destroy", &Interstitial::Destroy)
      .operation("requestNewInterstitial", &Interstitial::requestNewInterstitial)
      .operation("HandleOnAdClosed", &Interstitial::HandleOnAdClosed);
}

}  // namespace velmaro::ads
