// Floats as the shortest text that reads back as the same float, and read back from text,
// with the results of std::to_chars and std::from_chars. The web's C++ library has neither
// for floating point; there the same results come from fmt's shortest form and strtof.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmaro {

// The shortest digits that read back as `value`, written in fixed or scientific notation,
// whichever is shorter (fixed when they tie): 0.1, 1e+05, 123.45, 1.5e-07.
std::string shortest_float_text(float value);

// The whole of `text` as a finite decimal number ("-1.5", "2e3", ".5"; no leading '+' or
// space), nullopt when it is anything else or lies beyond a float's range.
std::optional<float> parse_float(std::string_view text);

namespace detail {
// The forms the web build uses, here for the tests that hold them to the standard library's.
std::string shortest_float_text_portable(float value);
std::optional<float> parse_float_portable(std::string_view text);
}  // namespace detail

}  // namespace velmaro
