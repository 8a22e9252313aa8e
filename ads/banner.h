// A scene's own banner, apart from the broker: one standard banner at the top, requested
// when the component is first enabled. Nothing listens to its events; the view is kept only
// so that it leaves the screen with its scene.
#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"

namespace velmaro {
class BannerView;
}

namespace velmaro::ads {

class Banner : public Component {
 public:
  void on_start() override { RequestBanner(); }
  void on_destroy() override;

 private:
  void RequestBanner();

  std::shared_ptr<BannerView> view_;
};

}  // namespace velmaro::ads
