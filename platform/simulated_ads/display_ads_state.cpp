/*
 * Turns a unit's configured behaviour into queued work: a load becomes a delayed settle call, and
 * a showing becomes a delayed end on the shared screen. The behaviour is read when the work is
 * posted and the values are copied into it, so a later change leaves queued work as it was and a
 * caller that wants the new behaviour must post again.
 */
#include "platform/simulated_ads/display_ads_state.h"

#include <utility>

#include <spdlog/spdlog.h>

namespace velmaro::simulated_ads {

std::string_view position_name(AdPosition position) {
  switch (position) {
    case AdPosition::top:
      return "top";
    case AdPosition::bottom:
      return "bottom";
    case AdPosition::top_left:
      return "top_left";
    case AdPosition::top_right:
      return "top_right";
    case AdPosition::bottom_left:
      return "bottom_left";
    case AdPosition::bottom_right:
      return "bottom_right";
    case AdPosition::center:
      return "center";
  }
  return "unknown";
}

DisplayAdsState::DisplayAdsState(const DisplayAdsConfig& config, AdScreen& screen)
    : screen(screen),
      behaviours(config.default_behaviour, config.units),
      banner_refresh_seconds(config.banner_refresh_seconds),
      reward(config.reward) {}

void DisplayAdsState::record_request(std::string_view kind, std::string_view unit,
                                     const AdRequest& request, std::optional<AdSize> size,
                                     std::optional<AdPosition> position) {
  requests.push_back(
      {std::string(kind), std::string(unit), request.test_devices, queue.now(), size, position});
}

void DisplayAdsState::post_load_outcome(std::string_view unit,
                                        std::function<void(bool filled)> settle) {
  // The insertion is tried only for an unlisted unit and succeeds only once per name, so repeated
  // loads of the same unit warn once.
  if (!behaviours.is_listed(unit) && unlisted_units_reported_.emplace(unit).second) {
    spdlog::warn("display ads: unit '{}' is not in the ads config; it behaves as the default",
                 unit);
  }
  const FillBehaviour& fill = behaviours.of(unit).fill;
  // With nothing queued, the caller's load stays waiting until it is begun again or cancelled.
  if (fill.mode == FillMode::never) return;
  queue.post(fill.delay_seconds, [settle = std::move(settle),
                                  filled = fill.mode == FillMode::fills] { settle(filled); });
}

void DisplayAdsState::post_timed_ending(std::string_view unit, ShowingId showing) {
  const ShowEnding& ending = behaviours.of(unit).ending;
  if (!ending.outcome) return;
  // The id travels with the work, so the end names this showing and not whichever ad is up when it
  // comes due.
  queue.post(ending.after_seconds,
             [this, showing, outcome = *ending.outcome] { screen.end(showing, outcome); });
}

}  // namespace velmaro::simulated_ads
