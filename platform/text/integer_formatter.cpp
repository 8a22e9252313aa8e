/*
 * Turns a culture name into a ready ICU number format and writes integers with it. The constructor
 * does the checking: the normalised name must have the right shape and a language ICU lists,
 * otherwise en_US replaces it before the format is built. After a successful construction format()
 * only uses that stored object, so the cost of loading symbols is paid once per formatter.
 */
#include "platform/text/integer_formatter.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include <spdlog/spdlog.h>
#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "platform/text/culture.h"

namespace velmaro {
namespace {

bool all_letters(std::string_view text) {
  // The cast matters: isalpha is undefined for negative values, which a plain char can hold for
  // non-ASCII bytes.
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

bool all_digits(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// language, then an optional script and an optional region: "de", "de_DE", "sr_Latn_RS",
// "es_419".
bool is_well_formed(std::string_view name) {
  // Takes the text up to the next underscore and drops both from name. The min covers the last
  // part, which has no underscore after it; once name is used up, parts come back empty.
  auto next_part = [&name]() {
    std::string_view part = name.substr(0, name.find('_'));
    name.remove_prefix(std::min(name.size(), part.size() + 1));
    return part;
  };
  std::string_view language = next_part();
  if (language.size() < 2 || language.size() > 3 || !all_letters(language)) {
    return false;
  }
  std::string_view part = next_part();
  // For "sr_Latn_RS" the script "Latn" is skipped here and part becomes "RS"; for "de_DE" part is
  // already the region.
  if (part.size() == 4 && all_letters(part)) part = next_part();
  bool region = (part.size() == 2 && all_letters(part)) || (part.size() == 3 && all_digits(part));
  if (!part.empty() && !region) return false;
  // Text left over after the region, as in "de_DE_X", makes the name malformed.
  return name.empty();
}

// ICU reads an unknown culture as its root data without complaint, so ask what it has.
bool has_language_data(const icu::Locale& locale) {
  std::int32_t count = 0;
  const icu::Locale* available = icu::Locale::getAvailableLocales(count);
  for (std::int32_t i = 0; i < count; ++i) {
    // Only the language is compared, so a known language passes with a region ICU does not list.
    if (std::strcmp(available[i].getLanguage(), locale.getLanguage()) == 0) return true;
  }
  return false;
}

std::unique_ptr<icu::DecimalFormat> make_format(const icu::Locale& locale) {
  UErrorCode status = U_ZERO_ERROR;
  // The format takes ownership of the symbols, hence the release() below.
  auto symbols = std::make_unique<icu::DecimalFormatSymbols>(locale, status);
  if (U_FAILURE(status)) return nullptr;
  // The explicit pattern fixes groups of three; the culture supplies only the symbols.
  auto format =
      std::make_unique<icu::DecimalFormat>(icu::UnicodeString(u"#,##0"), symbols.release(), status);
  if (U_FAILURE(status)) return nullptr;
  return format;
}

}  // namespace

struct IntegerFormatter::Icu {
  std::unique_ptr<icu::DecimalFormat> format;
};

IntegerFormatter::IntegerFormatter(std::string culture)
    : culture_(normalise_culture_name(culture)), icu_(std::make_unique<Icu>()) {
  icu::Locale locale(culture_.c_str());
  if (!is_well_formed(culture_) || locale.isBogus() || !has_language_data(locale)) {
    // Logs the name as the caller gave it, not the normalised form.
    spdlog::error("text: '{}' is not a culture known here; numbers are shown as in {}", culture,
                  kFallbackCulture);
    culture_ = kFallbackCulture;
    locale = icu::Locale(culture_.c_str());
  }
  icu_->format = make_format(locale);
  if (!icu_->format) {
    throw std::runtime_error("text: ICU cannot build the number format \"#,##0\" for " + culture_ +
                             "; its data is missing");
  }
}

// Defaulted here, where Icu is complete, because unique_ptr needs the full type to delete it.
IntegerFormatter::~IntegerFormatter() = default;
IntegerFormatter::IntegerFormatter(IntegerFormatter&&) noexcept = default;
IntegerFormatter& IntegerFormatter::operator=(IntegerFormatter&&) noexcept = default;

std::string IntegerFormatter::format(std::int32_t value) const {
  icu::UnicodeString text;
  // With en_US, -1234567 becomes "-1,234,567".
  icu_->format->format(value, text);
  std::string result;
  text.toUTF8String(result);
  return result;
}

}  // namespace velmaro
