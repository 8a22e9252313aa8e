/*
 * Registers the script commands that steer the simulated ads: two set how a unit or placement
 * fills, two how its ads end, and one ends the ad on screen now. The handlers turn words and
 * seconds into behaviour values and pass them to SimulatedAds. Bad arguments surface as
 * ScriptArgumentError, while ending an ad when none is up only prints a note.
 */
#include "platform/simulated_ads/ad_script_commands.h"

#include <iostream>
#include <stdexcept>

#include "platform/files/excerpt.h"
#include "platform/harness/script_runner.h"
#include "platform/simulated_ads/simulated_ads.h"

namespace velmaro {
namespace {

using simulated_ads::AdOutcome;
using simulated_ads::FillBehaviour;
using simulated_ads::ShowEnding;

// Shown in the usage text and the error message. The words accepted are decided by the name
// functions of ad_behaviour.cpp, so a change there must be repeated in this list and the next.
constexpr const char* kFillWords = "fills|fails|never";
constexpr const char* kEndingWords = "wait|close|skip|finish|fail";

// An argument left out means 0, not the earlier setting: "ad-fill UNIT fills" resets a delay set
// before.
double optional_seconds(const ScriptRunner::Args& a, std::size_t index, const char* what) {
  if (a.size() <= index) return 0.0;
  const float seconds = parse_float_argument(a[index], what);
  if (seconds < 0) throw ScriptArgumentError(std::string(what) + " cannot be negative");
  return seconds;
}

// Reads a[1] without a check, so the caller must have at least two arguments; only the third is
// optional.
FillBehaviour fill_from(const ScriptRunner::Args& a) {
  const auto mode = simulated_ads::fill_mode_from_name(a[1]);
  if (!mode)
    throw ScriptArgumentError("the fill must be " + std::string(kFillWords) + ", not " +
                              quoted_excerpt(a[1]));
  return {*mode, optional_seconds(a, 2, "the delay")};
}

ShowEnding ending_from(const ScriptRunner::Args& a) {
  const auto outcome = simulated_ads::ending_from_name(a[1]);
  // Tests the outer optional only. For "wait" it is engaged around an empty outcome, which is
  // passed on as an ending that never comes by itself.
  if (!outcome)
    throw ScriptArgumentError("the ending must be " + std::string(kEndingWords) + ", not " +
                              quoted_excerpt(a[1]));
  return {*outcome, optional_seconds(a, 2, "the seconds after showing")};
}

// The video service names what is wrong with a placement it does not offer.
template <class F>
void for_placement(F&& change) {
  try {
    change();
  } catch (const std::invalid_argument& error) {
    throw ScriptArgumentError(error.what());
  }
}

}  // namespace

// The handlers keep a reference to `ads`, so it must outlive any use of these commands by the
// script runner.
void add_ad_script_commands(ScriptRunner& script, simulated_ads::SimulatedAds& ads) {
  script.add("ad-fill",
             {2, 3, std::string("ad-fill UNIT ") + kFillWords + " [DELAY]",
              [&ads](const ScriptRunner::Args& a) { ads.set_unit_fill(a[0], fill_from(a)); }});
  script.add("ad-ending",
             {2, 3, std::string("ad-ending UNIT ") + kEndingWords + " [AFTER]",
              [&ads](const ScriptRunner::Args& a) { ads.set_unit_ending(a[0], ending_from(a)); }});
  script.add("video-fill", {2, 3, std::string("video-fill PLACEMENT ") + kFillWords + " [DELAY]",
                            [&ads](const ScriptRunner::Args& a) {
                              // Parsed outside for_placement, so a wrong word or delay is reported
                              // before the placement is looked at, and only errors from the
                              // service are translated.
                              const FillBehaviour fill = fill_from(a);
                              for_placement([&] { ads.set_placement_fill(a[0], fill); });
                            }});
  script.add("video-ending",
             {2, 3, std::string("video-ending PLACEMENT ") + kEndingWords + " [AFTER]",
              [&ads](const ScriptRunner::Args& a) {
                const ShowEnding ending = ending_from(a);
                for_placement([&] { ads.set_placement_ending(a[0], ending); });
              }});
  script.add("ad", {1, 1, "ad close|skip|finish|fail", [&ads](const ScriptRunner::Args& a) {
                      bool ended = false;
                      if (a[0] == "close")
                        ended = ads.close_ad();
                      else if (a[0] == "skip")
                        ended = ads.skip_ad();
                      else if (a[0] == "finish")
                        ended = ads.finish_ad();
                      else if (a[0] == "fail")
                        ended = ads.fail_ad();
                      else
                        throw ScriptArgumentError("the ad can close, skip, finish or fail, not " +
                                                  quoted_excerpt(a[0]));
                      // Reached only with a known word, as any other has thrown by now. The script
                      // is not stopped, since the ad may already have ended on its own.
                      if (!ended) std::cerr << "note: no ad is on screen to " << a[0] << "\n";
                    }});
}

}  // namespace velmaro
