/*
 * Turns floats into their shortest text and back, in two ways with one set of results. The public
 * functions use the standard library's conversions where __cpp_lib_to_chars is defined and
 * otherwise hand over to the portable pair in detail, which is compiled in both cases. The
 * portable writer takes the shortest digits from fmt and lays them out again; the portable reader
 * checks the grammar itself before strtof sees the text.
 */
#include "platform/text/float_chars.h"

#include <fmt/format.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace velmaro {
namespace detail {

std::string shortest_float_text_portable(float value) {
  if (!std::isfinite(value)) return fmt::format("{}", value);
  const std::string text = fmt::format("{}", value);  // shortest digits, either notation
  std::string_view rest = text;
  std::string sign;
  if (!rest.empty() && rest.front() == '-') {
    sign = "-";
    rest.remove_prefix(1);
  }
  // value = 0.DIGITS * 10^point
  std::string digits;
  // For "123.45" the loop ends with digits "12345" and point 3.
  int point = 0;
  bool seen_point = false;
  std::size_t i = 0;
  for (; i < rest.size() && rest[i] != 'e'; ++i) {
    if (rest[i] == '.') {
      seen_point = true;
      continue;
    }
    digits += rest[i];
    if (!seen_point) ++point;
  }
  // The exponent moves the point: "1e-07" has digits "1" and point 1, which becomes -6.
  if (i < rest.size()) point += std::atoi(std::string(rest.substr(i + 1)).c_str());
  const auto first = digits.find_first_not_of('0');
  // Zero has no significant digit to lay out; its sign is kept, so negative zero gives "-0".
  if (first == std::string::npos) return sign + "0";
  digits.erase(0, first);
  // Each leading zero dropped shifts the point: "0.05" gives "005" with point 1, then "5" with
  // point -1.
  point -= static_cast<int>(first);
  digits.erase(digits.find_last_not_of('0') + 1);

  const int count = static_cast<int>(digits.size());
  const int exponent = point - 1;  // of the first digit
  std::string scientific = digits.substr(0, 1);
  if (count > 1) scientific.append(".").append(digits, 1);
  scientific += fmt::format("e{}{:02}", exponent < 0 ? '-' : '+', std::abs(exponent));

  // Both notations are built in full so that their lengths can be compared: 100000 takes six
  // characters against five for "1e+05", while 10000 ties with "1e+04" and stays fixed.
  std::string fixed;
  if (point >= count) {
    // A whole number in fixed notation is written with all its digits, exactly.
    fixed = fmt::format("{:.0f}", std::fabs(value));
  } else if (point > 0) {
    const auto whole = static_cast<std::size_t>(point);
    fixed.append(digits, 0, whole).append(".").append(digits, whole);
  } else {
    fixed.append("0.").append(static_cast<std::size_t>(-point), '0').append(digits);
  }
  return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

// The syntax is checked first because strtof also takes leading spaces, '+', hexadecimal, "inf"
// and "nan".
std::optional<float> parse_float_portable(std::string_view text) {
  // The grammar std::from_chars reads in its general format: -?(d+(.d*)?|.d+)([eE][+-]?d+)?
  std::size_t i = 0;
  auto digits = [&] {
    const std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - start;
  };
  if (i < text.size() && text[i] == '-') ++i;
  std::size_t mantissa = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissa += digits();
  }
  // Digits on both sides of the point are counted together, so "5." and ".5" pass and "." fails.
  if (mantissa == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  // strtof needs a terminating null, which a string_view does not promise.
  const std::string copy(text);
  // strtof sets errno on a range error but does not clear it on success, so an old ERANGE would be
  // mistaken for a new one.
  errno = 0;
  const float value = std::strtof(copy.c_str(), nullptr);
  // strtof reports a subnormal result as out of range too; from_chars reads it.
  if (errno == ERANGE && (value == 0.0f || std::isinf(value))) return std::nullopt;
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace detail

#if defined(__cpp_lib_to_chars)

std::string shortest_float_text(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating null; result.ptr marks the end of the text.
  return std::string(buffer, result.ptr);
}

std::optional<float> parse_float(std::string_view text) {
  float value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // A stop before the end means trailing text, as in "1.5x"; from_chars also reads "inf" and
  // "nan", which the finite test turns away.
  if (error != std::errc() || stop != end || text.empty() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

#else

std::string shortest_float_text(float value) {
  return detail::shortest_float_text_portable(value);
}

std::optional<float> parse_float(std::string_view text) {
  return detail::parse_float_portable(text);
}

#endif

}  // namespace velmaro
