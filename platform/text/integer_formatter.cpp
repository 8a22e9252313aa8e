/*
 * Formats whole numbers through ICU. The constructor does all the choosing: it normalises the
 * name, falls back to kFallbackCulture if the name fails a check, and builds one DecimalFormat,
 * which each later format() call uses. A formatter whose constructor returned therefore holds a
 * working format.
 */
#include "platform/text/integer_formatter.h"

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

// ICU reads an unknown culture as its root data without complaint, so ask what it has.
bool has_language_data(const icu::Locale& locale) {
  std::int32_t count = 0;
  const icu::Locale* available = icu::Locale::getAvailableLocales(count);
  for (std::int32_t i = 0; i < count; ++i) {
    // Only the language is compared, so a known language with an unusual region still passes.
    if (std::strcmp(available[i].getLanguage(), locale.getLanguage()) == 0) return true;
  }
  return false;
}

std::unique_ptr<icu::DecimalFormat> make_format(const icu::Locale& locale) {
  UErrorCode status = U_ZERO_ERROR;
  // The unique_ptr frees the symbols if this step fails; after release() the DecimalFormat owns
  // them.
  auto symbols = std::make_unique<icu::DecimalFormatSymbols>(locale, status);
  if (U_FAILURE(status)) return nullptr;
  // The explicit pattern fixes groups of three; the culture supplies only the symbols.
  auto format =
      std::make_unique<icu::DecimalFormat>(icu::UnicodeString(u"#,##0"), symbols.release(), status);
  if (U_FAILURE(status)) return nullptr;
  return format;
}

}  // namespace

struct IntegerFormatter::Format {
  std::unique_ptr<icu::DecimalFormat> format;
};

IntegerFormatter::IntegerFormatter(std::string culture)
    : culture_(normalise_culture_name(culture)), format_(std::make_unique<Format>()) {
  icu::Locale locale(culture_.c_str());
  if (!is_well_formed_culture_name(culture_) || locale.isBogus() || !has_language_data(locale)) {
    // The message shows the name as it was passed in, before normalising, so it can be matched
    // with the setting.
    spdlog::error("text: '{}' is not a culture known here; numbers are shown as in {}", culture,
                  kFallbackCulture);
    culture_ = kFallbackCulture;
    // The symbols are read from the locale, not from culture_, so both must change together.
    locale = icu::Locale(culture_.c_str());
  }
  format_->format = make_format(locale);
  // Reached with the fallback too, so there is no further culture to try.
  if (!format_->format) {
    throw std::runtime_error("text: ICU cannot build the number format \"#,##0\" for " + culture_ +
                             "; its data is missing");
  }
}

// These are defaulted here, where Format is complete; the header only declares it, and unique_ptr
// needs the full type to delete it.
IntegerFormatter::~IntegerFormatter() = default;
IntegerFormatter::IntegerFormatter(IntegerFormatter&&) noexcept = default;
IntegerFormatter& IntegerFormatter::operator=(IntegerFormatter&&) noexcept = default;

std::string IntegerFormatter::format(std::int32_t value) const {
  icu::UnicodeString text;
  format_->format->format(value, text);
  std::string result;
  text.toUTF8String(result);
  return result;
}

}  // namespace velmaro
