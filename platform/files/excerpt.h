// Input echoed in an error message is cut to a short excerpt, so that a hostile file cannot
// make a message megabytes long or fill it with control characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmaro {

inline constexpr std::size_t kExcerptBytes = 40;

// `text` in double quotes with JSON escapes, cut after about `max_bytes` bytes on a
// character boundary and marked "..." when cut; invalid UTF-8 shows as U+FFFD.
std::string quoted_excerpt(std::string_view text, std::size_t max_bytes = kExcerptBytes);

// quoted_excerpt, followed by the whole text's length when it was cut: "\"aaa...\" (600000
// bytes)", for a value refused for its length.
std::string quoted_excerpt_and_length(std::string_view text);

}  // namespace velmaro
