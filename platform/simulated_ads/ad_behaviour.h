// What a simulated ad unit or video placement does: how its loads end, and how an ad of it
// ends once shown. Read from the ads config and changed at run time by the script.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace velmaro::simulated_ads {

enum class FillMode {
  fills,  // after delay_seconds
  fails,  // after delay_seconds
  never,  // the load stays outstanding until the behaviour changes
};

struct FillBehaviour {
  FillMode mode = FillMode::fills;
  double delay_seconds = 0;
};

// How an ad on screen ends.
enum class AdOutcome { closed, skipped, finished, failed };

struct ShowEnding {
  std::optional<AdOutcome> outcome;  // none: stays on screen until the script ends it
  double after_seconds = 0;
};

struct AdBehaviour {
  FillBehaviour fill;
  ShowEnding ending;
};

std::string_view fill_mode_name(FillMode mode);
std::optional<FillMode> fill_mode_from_name(std::string_view name);
std::string_view outcome_name(AdOutcome outcome);

// The words the config and the script use for an ending: "wait", "close", "skip",
// "finish", "fail".
std::string_view ending_name(const std::optional<AdOutcome>& outcome);
std::optional<std::optional<AdOutcome>> ending_from_name(std::string_view name);

// One behaviour per name, and a fallback for every name not listed.
class AdBehaviours {
 public:
  using Table = std::map<std::string, AdBehaviour, std::less<>>;

  AdBehaviours(AdBehaviour fallback, Table listed);

  const AdBehaviour& of(std::string_view name) const;
  bool is_listed(std::string_view name) const;
  const Table& listed() const { return listed_; }

  void set_fill(std::string_view name, FillBehaviour fill);
  void set_ending(std::string_view name, ShowEnding ending);

 private:
  AdBehaviour& entry(std::string_view name);

  AdBehaviour fallback_;
  Table listed_;
};

}  // namespace velmaro::simulated_ads
