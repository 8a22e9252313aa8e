// Floats given on the command line.
#pragma once

#include <optional>
#include <string_view>

namespace velmaro {

// The whole text as a 32-bit float: decimal or exponent form, or nan, nan(...), inf or
// infinity in any case, with an optional minus sign. nullopt for anything else, including
// surrounding spaces, a plus sign, hexadecimal, and values that overflow or underflow to zero.
std::optional<float> parse_float_argument(std::string_view text);

}  // namespace velmaro
