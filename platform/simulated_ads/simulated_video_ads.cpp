/*
 * Moves each configured placement round a cycle of loading, ready, showing and loading again.
 * initialise starts the first loads, show puts a ready placement on the shared screen, and
 * end_showing reports the result and starts the next load. Fills, timed endings and results all
 * pass through queue_, which gets its time from begin_frame, so the cycle depends on that being
 * called.
 */
#include "platform/simulated_ads/simulated_video_ads.h"

#include <stdexcept>
#include <utility>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "platform/simulated_ads/handler_list.h"

namespace velmaro::simulated_ads {
namespace {

ShowResult result_of(AdOutcome outcome) {
  switch (outcome) {
    case AdOutcome::finished:
      return ShowResult::finished;
    case AdOutcome::failed:
      return ShowResult::failed;
    case AdOutcome::closed:  // closing a video before its end is skipping it
    case AdOutcome::skipped:
      return ShowResult::skipped;
  }
  // Reached only by a value that no case names; it counts as a failure.
  return ShowResult::failed;
}

}  // namespace

SimulatedVideoAds::SimulatedVideoAds(const VideoAdsConfig& config, AdScreen& screen)
    : screen_(screen),
      behaviours_(config.default_behaviour, config.placements),
      configured_game_id_(config.game_id),
      default_placement_(config.default_placement) {
  // The map gets its entries here, and nothing later adds or erases one. Queued loads keep
  // references to a Placement and rely on this: erasing an entry would leave them dangling.
  for (const auto& [name, behaviour] : config.placements) placements_.emplace(name, Placement{});
}

SimulatedVideoAds::~SimulatedVideoAds() {
  // The screen outlives this object and was given callbacks that capture this, so the network's
  // showings are withdrawn before the members are destroyed.
  screen_.withdraw(AdNetwork::video);
}

void SimulatedVideoAds::initialise(std::string_view game_id, bool test_mode) {
  if (initialised_) {
    spdlog::warn("video ads: already initialised; initialising again does nothing");
    return;
  }
  // Set before the id is checked, so a wrong id uses up the one call too: is_initialised() is then
  // true, but no load starts.
  initialised_ = true;
  game_id_ = game_id;
  test_mode_ = test_mode;
  accepted_ = game_id == configured_game_id_;
  if (!accepted_) {
    spdlog::error("video ads: game id '{}' is not the configured '{}'; no placement will be ready",
                  game_id, configured_game_id_);
    return;
  }
  spdlog::info("video ads: initialised for game '{}', test mode {}", game_id,
               test_mode ? "on" : "off");
  for (auto& [name, placement] : placements_) start_load(name, placement);
}

bool SimulatedVideoAds::is_ready(std::string_view placement) const {
  auto found = placements_.find(placement);
  return found != placements_.end() && found->second.ready;
}

void SimulatedVideoAds::show(std::string_view name, ShowResultHandler on_result) {
  auto found = placements_.find(name);
  if (found == placements_.end() || !found->second.ready) {
    spdlog::warn("video ads: placement '{}' is not ready; nothing is shown", name);
    answer_later(on_result, name, ShowResult::failed);
    return;
  }
  // The callback below copies this string from the map's key, because the caller's view may be
  // gone by the time the showing ends.
  const std::string& placement_name = found->first;
  auto showing = screen_.show({AdNetwork::video, AdKind::video_placement, placement_name,
                               [this, placement_name, on_result](AdOutcome outcome) {
                                 end_showing(placement_name, outcome, on_result);
                               }},
                              queue_.now());
  if (!showing) {
    answer_later(on_result, name, ShowResult::failed);
    return;
  }
  // Cleared only after the screen has accepted the showing, so a placement it refused stays ready
  // and can be shown again without a new load.
  found->second.ready = false;
  const ShowEnding& ending = behaviours_.of(placement_name).ending;
  // With no outcome set, nothing is queued and the showing stays until something else ends it.
  // With closed after 5 seconds, the event ends this id as closed, and result_of turns that into
  // ShowResult::skipped for the caller.
  if (ending.outcome) {
    queue_.post(ending.after_seconds,
                [this, id = *showing, outcome = *ending.outcome] { screen_.end(id, outcome); });
  }
}

void SimulatedVideoAds::set_placement_fill(std::string_view name, FillBehaviour fill) {
  // Looked up first, so an unknown name throws before any behaviour is changed.
  Placement& placement = placement_named(name);
  behaviours_.set_fill(name, fill);
  if (placement.load.waiting()) start_load(std::string(name), placement);
}

void SimulatedVideoAds::set_placement_ending(std::string_view name, ShowEnding ending) {
  // Called only for its throw; the returned placement is not needed.
  placement_named(name);
  behaviours_.set_ending(name, ending);
}

nlohmann::json SimulatedVideoAds::snapshot() const {
  nlohmann::json placements = nlohmann::json::object();
  for (const auto& [name, placement] : placements_) {
    placements[name] = {{"ready", placement.ready}, {"loading", placement.load.waiting()}};
  }
  // The game id is null until initialise is called; afterwards it is the id that was passed in,
  // even one that was not accepted.
  return {{"initialised", initialised_},
          {"game_id", initialised_ ? nlohmann::json(game_id_) : nlohmann::json(nullptr)},
          {"test_mode", test_mode_},
          {"default_placement", default_placement_},
          {"placements", placements}};
}

SimulatedVideoAds::Placement& SimulatedVideoAds::placement_named(std::string_view name) {
  auto found = placements_.find(name);
  if (found == placements_.end()) {
    throw std::invalid_argument(
        fmt::format("video ads: no placement named '{}' in the ads config", name));
  }
  return found->second;
}

void SimulatedVideoAds::start_load(const std::string& name, Placement& placement) {
  LoadState::Generation generation = placement.load.begin();
  const FillBehaviour& fill = behaviours_.of(name).fill;
  // The load has begun but no event will settle it, so it keeps waiting until set_placement_fill
  // starts another.
  if (fill.mode == FillMode::never) return;
  queue_.post(fill.delay_seconds,
              [&placement, name, generation, filled = fill.mode == FillMode::fills] {
                // A newer load makes this one stale, and a stale event must not touch the
                // placement. Say a load starts at 0 with a delay of 10 and a fill with a delay of
                // 2 is set at 3: the new event is due at 5 and settles the load, and the old one,
                // due at 10, stops here.
                if (!placement.load.settle(generation)) return;
                if (filled) {
                  placement.ready = true;
                } else {
                  spdlog::info("video ads: placement '{}' failed to load", name);
                }
              });
}

void SimulatedVideoAds::end_showing(const std::string& name, AdOutcome outcome,
                                    const ShowResultHandler& on_result) {
  answer_later(on_result, name, result_of(outcome));
  // The name came from the map when the showing began, so this lookup does not throw.
  start_load(name, placement_named(name));
}

void SimulatedVideoAds::answer_later(const ShowResultHandler& on_result, std::string_view placement,
                                     ShowResult result) {
  if (!on_result) return;
  // The handler is copied and the event text built now, since both arguments are only borrowed for
  // the length of this call.
  queue_.post(0, [on_result, result, event = fmt::format("placement '{}' show result", placement)] {
    call_guarded(event, on_result, result);
  });
}

}  // namespace velmaro::simulated_ads
