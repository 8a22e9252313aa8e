// Whole numbers written with the pattern "#,##0" in a culture: no decimals, and the
// culture's group separator, minus sign and digits, with a separator between every three
// digits in every culture.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace velmaro {

class IntegerFormatter {
 public:
  // Takes any form normalise_culture_name() accepts. A name that is no culture ICU knows (on
  // the web: the browser's Intl), badly formed or a language it has no data for, is logged
  // as an error once, and numbers are then written as in en_US: a wrong setting must not
  // stop the game.
  explicit IntegerFormatter(std::string culture);
  ~IntegerFormatter();
  IntegerFormatter(IntegerFormatter&&) noexcept;
  IntegerFormatter& operator=(IntegerFormatter&&) noexcept;

  const std::string& culture() const { return culture_; }  // the one in use

  std::string format(std::int32_t value) const;  // UTF-8

 private:
  struct Format;  // the platform's number formatting

  std::string culture_;
  std::unique_ptr<Format> format_;
};

}  // namespace velmaro
