// Which culture numbers are shown in, by name ("de_DE", "en_US", "sr_Latn_RS").
#pragma once

#include <string>
#include <string_view>

namespace velmaro {

inline constexpr std::string_view kFallbackCulture = "en_US";

// Turns the ways a culture is written into one form: "de-DE" and "de_DE.UTF-8" become
// "de_DE" (the encoding and any "@modifier" are dropped). "C", "POSIX" and an empty name
// stand for no culture at all and become en_US. The result is not checked: see
// IntegerFormatter for what happens to a name that is no culture.
std::string normalise_culture_name(std::string_view name);

// A language, then an optional script and an optional region: "de", "de_DE", "sr_Latn_RS",
// "es_419".
bool is_well_formed_culture_name(std::string_view name);

// The first non-empty of LC_ALL, LC_NUMERIC and LANG, normalised; en_US when all are empty.
std::string culture_from_environment();

// `from_command_line` is the value of --culture, empty when it was not given; it wins over
// the environment.
std::string choose_culture(std::string_view from_command_line);

}  // namespace velmaro
