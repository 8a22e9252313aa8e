/*
 * Makes untrusted text printable in messages: it is cut first and escaped afterwards, so the limit
 * counts input bytes and the result may be longer.
 */
#include "platform/files/excerpt.h"

#include <nlohmann/json.hpp>

namespace velmaro {

std::string quoted_excerpt(std::string_view text, std::size_t max_bytes) {
  const bool cut = text.size() > max_bytes;
  // With a limit of 40 and a two-byte character at offsets 39 and 40, the cut moves back to 39 and
  // drops it whole.
  std::size_t end = cut ? max_bytes : text.size();
  // Back up over continuation bytes so that a character is not split.
  while (cut && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  const nlohmann::json shown = std::string(text.substr(0, end));
  std::string quoted = shown.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (cut) quoted.insert(quoted.size() - 1, "...");
  return quoted;
}

std::string quoted_excerpt_and_length(std::string_view text) {
  std::string shown = quoted_excerpt(text);
  if (text.size() > kExcerptBytes) shown += " (" + std::to_string(text.size()) + " bytes)";
  return shown;
}

}  // namespace velmaro
