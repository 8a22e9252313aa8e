/*
 * Requests an ad and then loads the given scene in the same call, exposed as the operation GoTo.
 */
#include "save_travel/go.h"

#include "ads/ad.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"

namespace velmaro {

void Go::GoTo(const std::string& scene) {
  Ad::ad->ShowInterstitialFirst();
  world().scenes().load(scene);
}

void Go::describe(TypeBuilder<Go>& type) {
  type.operation("GoTo", &Go::GoTo);
}

}  // namespace velmaro
