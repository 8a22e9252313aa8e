// A scene's own banner, apart from the broker: one standard banner at the top, requested
// when the component is first enabled. Nothing listens to its events and nothing holds it.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"

namespace velmaro::ads {

class Banner : public Component {
 public:
  void on_start() override { RequestBanner(); }

 private:
  void RequestBanner();
};

}  // namespace velmaro::ads
