// A world on the project's ads config with the simulated ad services, an in-memory preference
// store and the log captured, for tests of the ad and economy components.
#pragma once

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ad.h"
#include "ads/video_ads_initialiser.h"
#include "game/config_settings.h"
#include "game/culture_number_format.h"
#include "platform/backends/shared/recorded_services.h"
#include "platform/engine/camera.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/simulated_ads/simulated_ads.h"
#include "platform/store/store.h"

namespace velmaro::testing {

inline constexpr float kFrameSeconds = 1.0f / 60.0f;

struct AdTestWorld {
  explicit AdTestWorld(const TypeRegistry& types, std::string culture = "en_US")
      : numbers(std::move(culture)), world(types, services) {
    world.on_frame_start([this] { ads.begin_frame(world.time().unscaled_now()); });
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) world.run_frame(kFrameSeconds);
  }
  // Whole frames of 1/60 s, rounded to the nearest.
  void seconds(double s) { frames(static_cast<int>(std::lround(s / kFrameSeconds))); }

  Object& object(const std::string& name, bool active = true) {
    Object& made = world.create_object(name);
    made.set_active(active);
    return made;
  }
  Camera& main_camera() {
    Camera& camera = world.add<Camera>(object("Camera"));
    camera.main = true;
    return camera;
  }

  // A broker and a video-ad initialiser; the ads stay on screen until the test ends them.
  Ad& add_broker() {
    for (const auto& unit : {config.display.rewarded_video_unit, config.display.interstitial_unit})
      ads.set_unit_ending(unit, {});
    for (const auto& placement : {config.video.default_placement, std::string("rewardedVideo")})
      ads.set_placement_ending(placement, {});
    world.add<ads::VideoAdsInitialiser>(object("VideoAds"));
    return world.add<Ad>(object("Broker"));
  }

  // What stands on the ad screen now: "kind unit", or "" for nothing.
  std::string on_screen() const {
    const simulated_ads::ShownAd* shown = ads.screen().current();
    if (!shown) return "";
    return std::string(simulated_ads::kind_name(shown->kind)) + " " + shown->unit;
  }
  // The log lines of that level written by the game, without the ad services' own.
  std::vector<std::string> game_log(std::string_view level) const {
    std::vector<std::string> out;
    for (const std::string& message : log.messages(level))
      if (message.rfind("ads: ", 0) != 0 && message.rfind("display ads: ", 0) != 0 &&
          message.rfind("video ads: ", 0) != 0)
        out.push_back(message);
    return out;
  }
  // The display-ad requests of that kind ("banner", "interstitial", "rewarded_video").
  std::vector<nlohmann::json> requests(const std::string& kind) {
    std::vector<nlohmann::json> out;
    const nlohmann::json snapshot = ads.display().snapshot();
    for (const auto& request : snapshot["requests"])
      if (request["kind"] == kind) out.push_back(request);
    return out;
  }

  simulated_ads::SimulatedAds ads{
      simulated_ads::load_ads_config(VELMARO_SOURCE_DIR "/config/ads.json")};
  const simulated_ads::AdsConfig& config = ads.config();
  MemoryPreferences prefs;
  ConfigSettings settings{VELMARO_SOURCE_DIR};
  CultureNumberFormat numbers;
  SizedScreen screen;
  RecordedAudio audio;
  Services services{.preferences_service = &prefs,
                    .audio_service = &audio,
                    .screen_service = &screen,
                    .display_ads_service = &ads.display(),
                    .video_ads_service = &ads.video(),
                    .number_format_service = &numbers,
                    .settings_service = &settings};
  LogCapture log;
  World world;
};

}  // namespace velmaro::testing
