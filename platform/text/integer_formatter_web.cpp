// Whole numbers in a culture on the web, from the browser's Intl, which holds the same
// culture data as ICU: the culture's group separator, minus sign and digits, with the digits
// grouped by three as the native build's pattern "#,##0" does.
#include <emscripten.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/text/culture.h"
#include "platform/text/integer_formatter.h"

namespace velmaro {
namespace {

// clang-format off
EM_JS(int, intl_has_language, (const char* tag), {
  try {
    // supportedLocalesOf returns the subset of the tags the browser supports, so an empty list
    // means it has no data for this one.
    return Intl.NumberFormat.supportedLocalesOf([UTF8ToString(tag)]).length > 0 ? 1 : 0;
  } catch (error) {
    // Intl throws a RangeError for a malformed tag; that counts as an unsupported language.
    return 0;
  }
});

// The group separator, the minus sign and the ten digits, one a line.
EM_JS(char*, intl_number_symbols, (const char* tag), {
  const format = new Intl.NumberFormat(UTF8ToString(tag), {useGrouping: true, maximumFractionDigits: 0});
  const part = (type, fallback) => {
    const found = format.formatToParts(-1234567).find(p => p.type === type);
    return found ? found.value : fallback;
  };
  const digits = new Intl.NumberFormat(UTF8ToString(tag), {useGrouping: false});
  const lines = [part("group", ","), part("minusSign", "-")];
  for (let d = 0; d < 10; ++d) lines.push(digits.format(d));
  const text = lines.join("\n");
  const size = lengthBytesUTF8(text) + 1;
  const out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
// clang-format on

std::vector<std::string> lines_of(const std::string& text) {
  // Yields one more piece than there are newlines, so even empty text gives one empty line; the
  // last piece has no newline after it and is added once the loop ends.
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  lines.push_back(text.substr(start));
  return lines;
}

// Intl takes tags with hyphens: "sr_Latn_RS" becomes "sr-Latn-RS".
std::string language_tag(std::string culture) {
  for (char& c : culture)
    if (c == '_') c = '-';
  return culture;
}

}  // namespace

// The culture's symbols, fetched once by the constructor so that format() need not call into
// JavaScript. Digits are strings because a digit outside ASCII takes several bytes in UTF-8.
struct IntegerFormatter::Format {
  std::string group;
  std::string minus;
  std::vector<std::string> digits;
};

IntegerFormatter::IntegerFormatter(std::string culture)
    : culture_(normalise_culture_name(culture)), format_(std::make_unique<Format>()) {
  // The shape is tested first, so a malformed name is never passed to the browser.
  if (!is_well_formed_culture_name(culture_) ||
      !intl_has_language(language_tag(culture_).c_str())) {
    spdlog::error("text: '{}' is not a culture known here; numbers are shown as in {}", culture,
                  kFallbackCulture);
    culture_ = kFallbackCulture;
  }
  char* symbols = intl_number_symbols(language_tag(culture_).c_str());
  auto lines = lines_of(symbols);
  // The script allocated this buffer with _malloc, so it is released here; lines_of has already
  // copied the text.
  std::free(symbols);
  // The order matches the script's list: separator, minus sign, then the digits from the third
  // line on.
  format_->group = lines.at(0);
  format_->minus = lines.at(1);
  format_->digits.assign(lines.begin() + 2, lines.end());
  // format() indexes this list with 0 to 9 unchecked, so any other count is replaced by the ASCII
  // digits.
  if (format_->digits.size() != 10)
    format_->digits = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
}

IntegerFormatter::~IntegerFormatter() = default;
IntegerFormatter::IntegerFormatter(IntegerFormatter&&) noexcept = default;
IntegerFormatter& IntegerFormatter::operator=(IntegerFormatter&&) noexcept = default;

std::string IntegerFormatter::format(std::int32_t value) const {
  // Widened before negating, because the lowest int32, -2147483648, has no positive counterpart in
  // 32 bits.
  const std::string plain = std::to_string(value < 0 ? -static_cast<std::int64_t>(value) : value);
  std::string result = value < 0 ? format_->minus : "";
  for (std::size_t i = 0; i < plain.size(); ++i) {
    // A separator goes in where the digits left are a multiple of three: 1234567 gets one at i = 1
    // (six left) and i = 4 (three left). The i > 0 test keeps 123456 from starting with one.
    if (i > 0 && (plain.size() - i) % 3 == 0) result += format_->group;
    result += format_->digits[static_cast<std::size_t>(plain[i] - '0')];
  }
  return result;
}

}  // namespace velmaro
