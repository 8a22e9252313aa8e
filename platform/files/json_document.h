// Parsing JSON that comes from outside the program, and reading numbers out of it exactly.
//
// Every reader of scenes and config files goes through parse_json: it refuses documents
// nested deeper than kMaxJsonDepth (deep documents would overflow the stack when copied,
// compared or written out) and numbers beyond a double, and names the source and the byte of
// a syntax error. The value readers refuse what would otherwise be silently cut: 60.9 or 1e10
// for an integer, 2^64 for a 64-bit one, 1e39 for a float.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace velmaro {

// The message names the source and what is wrong, with the byte where it was found.
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Deep enough for every structure the game keeps in its files (an animator's graph in a
// scene's component is the deepest, at about a dozen levels).
inline constexpr int kMaxJsonDepth = 64;

// Throws JsonError "SOURCE: what" (just "what" for an empty source). Well-formed text is read
// by parse_json_fast; everything else by parse_json_precise, which gives the same documents.
nlohmann::json parse_json(std::string_view text, std::string_view source);

// The reader every error comes from: it knows the byte, line and column where the text is
// wrong. Slower than parse_json on well-formed text.
nlohmann::json parse_json_precise(std::string_view text, std::string_view source);

// read_bounded_file and parse_json; throws FileReadError or JsonError naming `shown`.
nlohmann::json read_json_file(const std::filesystem::path& path, std::size_t max_bytes,
                              std::string_view shown);

// A configuration file that may be left out: nothing when nothing stands at `path`, which takes
// the defaults. Whatever does stand there is read as read_json_file reads it, so a link that
// leads nowhere or round in a loop, a pipe or a directory is an error, not the defaults.
std::optional<nlohmann::json> read_optional_json_file(const std::filesystem::path& path,
                                                      std::size_t max_bytes);

// The value as an integer from `min` to `max`, or nothing when it is not written as an
// integer (1.5, 1e10, "3") or lies outside the range.
template <std::integral T>
std::optional<T> json_integer(const nlohmann::json& value, T min = std::numeric_limits<T>::min(),
                              T max = std::numeric_limits<T>::max()) {
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    if (std::cmp_less(n, min) || std::cmp_greater(n, max)) return std::nullopt;
    return static_cast<T>(n);
  }
  if (value.is_number_integer()) {
    const auto n = value.get<std::int64_t>();
    if (std::cmp_less(n, min) || std::cmp_greater(n, max)) return std::nullopt;
    return static_cast<T>(n);
  }
  return std::nullopt;
}

// The value as a finite float, or nothing when it is not a number or is beyond a float's
// range (1e39 would become infinity).
std::optional<float> json_float(const nlohmann::json& value);

}  // namespace velmaro
