/*
 * Turns the words of the config and the script into fill modes and endings and back, and holds one
 * behaviour per ad name with a shared fallback. Each parser tries the enum values against the
 * function that names them, so a word is spelled in one place. Lookups leave the table as it is,
 * while the setters give an unlisted name an entry of its own first.
 */
#include "platform/simulated_ads/ad_behaviour.h"

#include <utility>

namespace velmaro::simulated_ads {

std::string_view fill_mode_name(FillMode mode) {
  switch (mode) {
    case FillMode::fills:
      return "fills";
    case FillMode::fails:
      return "fails";
    case FillMode::never:
      return "never";
  }
  return "unknown";
}

std::optional<FillMode> fill_mode_from_name(std::string_view name) {
  for (FillMode mode : {FillMode::fills, FillMode::fails, FillMode::never}) {
    if (fill_mode_name(mode) == name) return mode;
  }
  return std::nullopt;
}

std::string_view outcome_name(AdOutcome outcome) {
  switch (outcome) {
    case AdOutcome::closed:
      return "closed";
    case AdOutcome::skipped:
      return "skipped";
    case AdOutcome::finished:
      return "finished";
    case AdOutcome::failed:
      return "failed";
  }
  return "unknown";
}

std::string_view ending_name(const std::optional<AdOutcome>& outcome) {
  if (!outcome) return "wait";
  switch (*outcome) {
    case AdOutcome::closed:
      return "close";
    case AdOutcome::skipped:
      return "skip";
    case AdOutcome::finished:
      return "finish";
    case AdOutcome::failed:
      return "fail";
  }
  return "unknown";
}

// The outer optional says whether the word was known, the inner one whether the ad ends by itself:
// "wait" gives an engaged outer around an empty inner, an unknown word an empty outer.
std::optional<std::optional<AdOutcome>> ending_from_name(std::string_view name) {
  for (std::optional<AdOutcome> outcome :
       {std::optional<AdOutcome>{}, std::optional{AdOutcome::closed},
        std::optional{AdOutcome::skipped}, std::optional{AdOutcome::finished},
        std::optional{AdOutcome::failed}}) {
    if (ending_name(outcome) == name) return outcome;
  }
  return std::nullopt;
}

AdBehaviours::AdBehaviours(AdBehaviour fallback, Table listed)
    : fallback_(fallback), listed_(std::move(listed)) {}

const AdBehaviour& AdBehaviours::of(std::string_view name) const {
  auto found = listed_.find(name);
  return found == listed_.end() ? fallback_ : found->second;
}

bool AdBehaviours::is_listed(std::string_view name) const {
  return listed_.contains(name);
}

void AdBehaviours::set_fill(std::string_view name, FillBehaviour fill) {
  entry(name).fill = fill;
}

void AdBehaviours::set_ending(std::string_view name, ShowEnding ending) {
  entry(name).ending = ending;
}

// A new entry starts as a copy of the fallback, so setting only the fill of an unlisted name keeps
// the fallback's ending, and the name counts as listed from then on.
AdBehaviour& AdBehaviours::entry(std::string_view name) {
  auto found = listed_.find(name);
  if (found == listed_.end()) found = listed_.emplace(std::string(name), fallback_).first;
  return found->second;
}

}  // namespace velmaro::simulated_ads
