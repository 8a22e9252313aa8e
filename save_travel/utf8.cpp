/*
 * Walks the text one code point at a time with ICU's U8_NEXT until a sequence is malformed or the
 * text ends.
 */
#include "save_travel/utf8.h"

#include <unicode/utf8.h>

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace velmaro {

std::optional<std::size_t> find_invalid_utf8(std::string_view text) {
  // The loop's indexes are signed 32-bit, so the size must fit before the cast below.
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw std::length_error("text longer than 2147483647 bytes");
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t index = 0;
  while (index < length) {
    // U8_NEXT advances index, so the sequence's first byte is remembered here.
    const std::int32_t start = index;
    UChar32 code_point = 0;
    U8_NEXT(bytes, index, length, code_point);
    if (code_point < 0) return static_cast<std::size_t>(start);
  }
  return std::nullopt;
}

}  // namespace velmaro
