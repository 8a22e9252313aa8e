// A button target that changes scene after an ad: GoTo asks the ad broker for an
// interstitial (or, failing that, a video) and loads the named scene at once, without
// waiting for the ad. With no broker nothing happens.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"

namespace velmaro {

class Go : public Component {
 public:
  void GoTo(const std::string& scene);
  static void describe(TypeBuilder<Go>& type);
};

}  // namespace velmaro
