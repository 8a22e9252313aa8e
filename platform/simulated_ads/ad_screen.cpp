/*
 * Holds the single full-screen ad slot and a record of every showing. show() fills the slot and
 * appends a record; an ending clears the slot, writes the outcome into the record and then tells
 * the ad's network through on_end. Showing ids tie a delayed ending to the ad it was meant for.
 */
#include "platform/simulated_ads/ad_screen.h"

#include <utility>

#include <spdlog/spdlog.h>

namespace velmaro::simulated_ads {

std::string_view network_name(AdNetwork network) {
  return network == AdNetwork::display ? "display" : "video";
}

std::string_view kind_name(AdKind kind) {
  switch (kind) {
    case AdKind::interstitial:
      return "interstitial";
    case AdKind::rewarded_video:
      return "rewarded_video";
    case AdKind::video_placement:
      return "video_placement";
  }
  return "unknown";
}

std::optional<ShowingId> AdScreen::show(ShownAd ad, double now_seconds) {
  if (current_) {
    spdlog::warn("ads: {} '{}' not shown: the {} '{}' is still on screen", kind_name(ad.kind),
                 ad.unit, kind_name(current_->ad.kind), current_->ad.unit);
    return std::nullopt;
  }
  // Records the unit before the ad is moved into the slot below.
  shows_.push_back({ad.network, ad.kind, ad.unit, now_seconds, std::nullopt});
  // Taken after the append, so the first showing is 1 and its record is at index 0. Records must
  // never be removed, or ids would point at the wrong one.
  ShowingId id = shows_.size();
  current_ = Current{id, std::move(ad)};
  return id;
}

bool AdScreen::end(AdOutcome outcome) {
  if (!current_) {
    spdlog::warn("ads: no ad on screen to end as {}", outcome_name(outcome));
    return false;
  }
  return end(current_->id, outcome);
}

bool AdScreen::end(ShowingId showing, AdOutcome outcome) {
  if (!current_ || current_->id != showing) return false;
  // Off screen first, so that the ending may already make way for the next ad.
  ShownAd ended = std::move(current_->ad);
  current_.reset();
  // Written before the callback, which may show the next ad and so append to this vector.
  shows_[showing - 1].outcome = std::string(outcome_name(outcome));
  if (ended.on_end) ended.on_end(outcome);
  return true;
}

// on_end is dropped uncalled, so the network hears nothing of its ad; the record alone says
// "withdrawn".
void AdScreen::withdraw(AdNetwork network) {
  if (!current_ || current_->ad.network != network) return;
  shows_[current_->id - 1].outcome = "withdrawn";
  current_.reset();
}

// An outcome of null marks the showing still on screen.
nlohmann::json AdScreen::snapshot() const {
  nlohmann::json shows = nlohmann::json::array();
  for (const Showing& showing : shows_) {
    shows.push_back({{"network", network_name(showing.network)},
                     {"kind", kind_name(showing.kind)},
                     {"unit", showing.unit},
                     {"at", showing.at},
                     {"outcome", showing.outcome ? nlohmann::json(*showing.outcome) : nullptr}});
  }
  nlohmann::json on_screen = nullptr;
  if (current_) {
    const Showing& showing = shows_[current_->id - 1];
    on_screen = {{"network", network_name(showing.network)},
                 {"kind", kind_name(showing.kind)},
                 {"unit", showing.unit},
                 {"since", showing.at}};
  }
  return {{"on_screen", on_screen}, {"shows", shows}};
}

}  // namespace velmaro::simulated_ads
