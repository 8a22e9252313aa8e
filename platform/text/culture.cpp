/*
 * Settles on one culture name and checks its shape. The command line value is tried first and the
 * environment second; both pass through normalise_culture_name, so either source gives the same
 * spelling. Normalising does not reject a bad name: is_well_formed_culture_name is a separate test
 * for the caller to make on the normalised form, since it splits at '_' only.
 */
#include "platform/text/culture.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace velmaro {
namespace {

bool all_letters(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

bool all_digits(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

bool is_well_formed_culture_name(std::string_view name) {
  auto next_part = [&name]() {
    std::string_view part = name.substr(0, name.find('_'));
    // The last part has no '_' after it, so size + 1 would run past the end; min() stops there and
    // leaves the name empty.
    name.remove_prefix(std::min(name.size(), part.size() + 1));
    return part;
  };
  std::string_view language = next_part();
  if (language.size() < 2 || language.size() > 3 || !all_letters(language)) {
    return false;
  }
  std::string_view part = next_part();
  // In "sr_Latn_RS" this skips "Latn" and goes on to "RS"; in "de_DE" the two letters are no
  // script and are tested as the region.
  if (part.size() == 4 && all_letters(part)) part = next_part();
  bool region = (part.size() == 2 && all_letters(part)) || (part.size() == 3 && all_digits(part));
  if (!part.empty() && !region) return false;
  // Text left after the region, as in "de_DE_x", makes the name malformed.
  return name.empty();
}

std::string normalise_culture_name(std::string_view name) {
  name = name.substr(0, name.find_first_of(".@"));
  if (name.empty() || name == "C" || name == "POSIX") return std::string(kFallbackCulture);
  std::string result(name);
  std::replace(result.begin(), result.end(), '-', '_');
  return result;
}

std::string culture_from_environment() {
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return normalise_culture_name(value);
  }
  return std::string(kFallbackCulture);
}

std::string choose_culture(std::string_view from_command_line) {
  return from_command_line.empty() ? culture_from_environment()
                                   : normalise_culture_name(from_command_line);
}

}  // namespace velmaro
