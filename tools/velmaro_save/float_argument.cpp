/*
 * Parses with std::from_chars, which ignores the locale, and maps each failure to nullopt.
 */
#include "tools/velmaro_save/float_argument.h"

#include <charconv>
#include <system_error>

namespace velmaro {

std::optional<float> parse_float_argument(std::string_view text) {
  float value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Leftover text fails too: "1.5x" stops at the x.
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace velmaro
