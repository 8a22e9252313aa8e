// What a player sees of the simulated ad on screen: a full-screen page marked as a test ad,
// a countdown, and the buttons that end it. Every backend lays it out the same way, so a
// click at a point ends the same ad in the window and in a script.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/gui.h"
#include "platform/simulated_ads/ad_screen.h"

namespace velmaro::simulated_ads {

struct AdOverlayConfig {
  double interstitial_close_after_seconds = 2.0;  // the close button shows after this
  double video_seconds = 15.0;                    // a video may be closed as watched after this
  float close_button_size = 96.0f;                // pixels at 1080 rows
  float banner_scale = 2.0f;                      // screen pixels per banner unit at 1080 rows
  // Video placements whose finished showing pays a reward, as a rewarded video's does.
  std::vector<std::string> rewarded_placements;
};

// Reads config/ad_overlay.json; throws std::runtime_error naming the file and key.
AdOverlayConfig load_ad_overlay_config(const std::filesystem::path& file);

struct AdOverlayButton {
  GuiRect rect;
  std::string label;
  AdOutcome outcome;
};

struct AdOverlay {
  std::string title;  // what is showing, marked as a test ad
  // A rewarded video counts down to its reward ("Reward in 12 s"), any other ad to when it may
  // be closed ("Close in 2 s"); empty when nothing is counted.
  std::string countdown;
  std::optional<AdOverlayButton> button;  // close, or skip while a video still runs
};

// Where the overlay's Skip or Close button stands: the top right corner. The game's own HUD
// keeps out of it, so that a second tap there never reaches the game.
GuiRect ad_button_rect(const AdOverlayConfig& config, int screen_width, int screen_height);

// The overlay of the ad on screen at game time `now`, or none.
std::optional<AdOverlay> ad_overlay(const AdScreen& screen, const AdOverlayConfig& config,
                                    int screen_width, int screen_height, double now);

// A pointer press at the point while an ad is up: ends the ad when it hits the overlay's
// button. The press never reaches the game underneath. False when no ad is on screen.
bool press_ad_overlay(AdScreen& screen, const AdOverlayConfig& config, int screen_width,
                      int screen_height, double now, float x, float y);

// The back key while an ad is up closes it as a real network would: an unfinished video is
// skipped. False when no ad is on screen.
bool back_on_ad_overlay(AdScreen& screen, const AdOverlayConfig& config, double now);

}  // namespace velmaro::simulated_ads
