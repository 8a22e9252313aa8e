// A scene's own interstitial, apart from the broker: made and loaded when the component is
// first enabled, loaded again after every close, shown on request.
#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"
#include "platform/services/display_ads.h"

namespace velmaro::ads {

class Interstitial : public Component {
 public:
  void ShowAd();                  // shows the interstitial if it is loaded
  void Destroy();                 // releases it; later loads and shows are the service's to ignore
  void requestNewInterstitial();  // loads it again with a fresh request
  void HandleOnAdClosed();

  void on_start() override { RequestInterstitial(); }
  static void describe(TypeBuilder<Interstitial>& type);

 private:
  void RequestInterstitial();

  std::shared_ptr<velmaro::Interstitial> interstitial;
};

}  // namespace velmaro::ads
