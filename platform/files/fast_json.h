// A fast reader for well-formed JSON: the text is validated and indexed in one pass of wide
// instructions, and the index is then copied into a document. It gives up (nothing) on
// anything it refuses or might read differently from parse_json_precise, which then gives the
// same document or the one error that says where the text is wrong.
#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace velmaro {

std::optional<nlohmann::json> parse_json_fast(std::string_view text);

}  // namespace velmaro
