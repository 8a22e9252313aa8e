// UTF-8 validation for the strings the save file carries.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace velmaro {

// The index of the first byte that does not start a well-formed UTF-8 sequence (overlong
// forms and surrogates count as faults), or nullopt when the whole text is well-formed.
// Text longer than 2^31 - 1 bytes throws std::length_error.
std::optional<std::size_t> find_invalid_utf8(std::string_view text);

}  // namespace velmaro
