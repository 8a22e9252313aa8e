/*
 * Reduces the spellings of a culture to one name and picks which source supplies it; no failure is
 * reported, since en_US stands in.
 */
#include "platform/text/culture.h"

#include <algorithm>
#include <cstdlib>

namespace velmaro {

std::string normalise_culture_name(std::string_view name) {
  // The cut comes before the comparisons, so "C.UTF-8" also ends up as en_US.
  name = name.substr(0, name.find_first_of(".@"));
  if (name.empty() || name == "C" || name == "POSIX") return std::string(kFallbackCulture);
  std::string result(name);
  std::replace(result.begin(), result.end(), '-', '_');
  return result;
}

std::string culture_from_environment() {
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(variable);
    // A variable set to "C" ends the search with en_US; later ones are not consulted.
    if (value != nullptr && *value != '\0') return normalise_culture_name(value);
  }
  return std::string(kFallbackCulture);
}

std::string choose_culture(std::string_view from_command_line) {
  return from_command_line.empty() ? culture_from_environment()
                                   : normalise_culture_name(from_command_line);
}

}  // namespace velmaro
