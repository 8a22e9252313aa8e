// Initialises the video-ad service when first enabled, once per run, with test mode off.
// On a platform without video ads it does nothing.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"

namespace velmaro::ads {

class VideoAdsInitialiser : public Component {
 public:
  std::string gameId;  // set in the editor; when left empty the ads config supplies it

  void on_start() override;
  static void describe(TypeBuilder<VideoAdsInitialiser>& type);
};

}  // namespace velmaro::ads
