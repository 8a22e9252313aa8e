#include "ads/ad_settings.h"

#include "platform/services/services.h"
#include "platform/services/settings.h"

namespace velmaro {
namespace {

// The display-ad service's own name for its simulator, not a configured device.
constexpr const char* kSimulatorDevice = "SIMULATOR";

}  // namespace

std::string ad_setting(const Services& services, const char* pointer) {
  return services.settings().text(ad_settings::kFile, pointer);
}

AdRequest game_ad_request(const Services& services) {
  return AdRequestBuilder()
      .add_test_device(kSimulatorDevice)
      .add_test_device(ad_setting(services, ad_settings::kTestDevice))
      .build();
}

}  // namespace velmaro
