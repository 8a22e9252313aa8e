/*
 * Works out what the overlay of the current ad says and which button it has, and turns presses and
 * the back key into an ending on the AdScreen. Nothing about the overlay is stored: it is computed
 * afresh from the ad, the config and the time it has been up, so drawing and pressing agree when
 * given the same size and time. The config comes from an optional JSON file over built-in
 * defaults.
 */
#include "platform/simulated_ads/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/files/bounded_file.h"
#include "platform/files/json_document.h"

namespace velmaro::simulated_ads {
namespace {

bool is_video(AdKind kind) {
  return kind != AdKind::interstitial;
}

double number_at(const nlohmann::json& config, const std::filesystem::path& file, const char* key,
                 double fallback) {
  if (!config.contains(key)) return fallback;
  const auto& value = config[key];
  // Written as a negated comparison so that a NaN is refused too, not only a negative number.
  if (!value.is_number() || !(value.get<double>() >= 0.0))
    throw std::runtime_error(file.string() + ": \"" + key + "\" must be a number of 0 or more");
  return value.get<double>();
}

}  // namespace

AdOverlayConfig load_ad_overlay_config(const std::filesystem::path& file) {
  AdOverlayConfig config;
  const auto read = read_optional_json_file(file, kMaxConfigFileBytes);
  // With nothing read, the defaults of the struct stand; a key left out of a present file keeps
  // its default in the same way.
  if (!read) return config;
  const nlohmann::json& json = *read;
  if (!json.is_object()) throw std::runtime_error(file.string() + ": not a JSON object");
  config.interstitial_close_after_seconds = number_at(
      json, file, "interstitial_close_after_seconds", config.interstitial_close_after_seconds);
  config.video_seconds = number_at(json, file, "video_seconds", config.video_seconds);
  config.close_button_size =
      static_cast<float>(number_at(json, file, "close_button_size", config.close_button_size));
  config.banner_scale =
      static_cast<float>(number_at(json, file, "banner_scale", config.banner_scale));
  if (json.contains("rewarded_placements")) {
    const auto& names = json["rewarded_placements"];
    const auto wrong = std::runtime_error(
        file.string() + ": \"rewarded_placements\" must be a list of placement names");
    if (!names.is_array()) throw wrong;
    for (const auto& name : names) {
      if (!name.is_string()) throw wrong;
      config.rewarded_placements.push_back(name.get<std::string>());
    }
  }
  return config;
}

// Scales with the screen's height only. At 1920 by 1080 with a size of 96, the margin is 24 and
// the button 240 wide, so it spans x 1656 to 1896 and y 24 to 120.
GuiRect ad_button_rect(const AdOverlayConfig& config, int screen_width, int screen_height) {
  const float size = config.close_button_size * static_cast<float>(screen_height) / 1080.0f;
  const float margin = size * 0.25f;
  return {static_cast<float>(screen_width) - size * 2.5f - margin, margin, size * 2.5f, size};
}

std::optional<AdOverlay> ad_overlay(const AdScreen& screen, const AdOverlayConfig& config,
                                    int screen_width, int screen_height, double now) {
  const ShownAd* ad = screen.current();
  if (!ad) return std::nullopt;
  const double shown_for = now - screen.current_since();
  const GuiRect corner = ad_button_rect(config, screen_width, screen_height);

  AdOverlay overlay;
  const auto& paying = config.rewarded_placements;
  const bool rewarded = ad->kind == AdKind::rewarded_video ||
                        (ad->kind == AdKind::video_placement &&
                         std::find(paying.begin(), paying.end(), ad->unit) != paying.end());
  const char* what = rewarded ? "Rewarded video" : is_video(ad->kind) ? "Video" : "Interstitial";
  overlay.title = std::string(what) + " - " + ad->unit;
  const double wait =
      is_video(ad->kind) ? config.video_seconds : config.interstitial_close_after_seconds;
  const double left = wait - shown_for;
  if (left > 0) {
    // Rounded up so that the count never shows 0 while time is left: a 15 second video shown for
    // 2.6 seconds has 12.4 left and reads 13.
    const int seconds = static_cast<int>(std::ceil(left));
    overlay.countdown = (rewarded ? "Reward in " : "Close in ") + std::to_string(seconds) + " s";
    // An interstitial gets no button while it counts down, so a press then ends nothing.
    if (is_video(ad->kind)) overlay.button = AdOverlayButton{corner, "Skip", AdOutcome::skipped};
  } else {
    overlay.button = AdOverlayButton{corner, "Close",
                                     is_video(ad->kind) ? AdOutcome::finished : AdOutcome::closed};
  }
  return overlay;
}

bool press_ad_overlay(AdScreen& screen, const AdOverlayConfig& config, int screen_width,
                      int screen_height, double now, float x, float y) {
  // Rebuilt for this moment, so the press meets the button as it stands at `now`: Skip before the
  // wait is over, Close after it.
  const auto overlay = ad_overlay(screen, config, screen_width, screen_height, now);
  if (!overlay) return false;
  if (overlay->button) {
    const GuiRect& r = overlay->button->rect;
    if (x >= r.left && x < r.left + r.width && y >= r.top && y < r.top + r.height)
      screen.end(overlay->button->outcome);
  }
  // True for a miss as well, since the ad covers the whole screen and takes every press.
  return true;
}

// Unlike the button, back closes an interstitial at once, even during its countdown. The kind and
// the time are read before end(), which clears the ad that the pointer refers to.
bool back_on_ad_overlay(AdScreen& screen, const AdOverlayConfig& config, double now) {
  const ShownAd* ad = screen.current();
  if (!ad) return false;
  const bool watched = now - screen.current_since() >= config.video_seconds;
  if (!is_video(ad->kind))
    screen.end(AdOutcome::closed);
  else
    screen.end(watched ? AdOutcome::finished : AdOutcome::skipped);
  return true;
}

}  // namespace velmaro::simulated_ads
