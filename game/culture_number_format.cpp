/*
 * Accepts one number pattern and leaves the digits to the culture's formatter.
 */
#include "game/culture_number_format.h"

#include <stdexcept>

namespace velmaro {

std::string CultureNumberFormat::format_integer(std::int32_t value,
                                                std::string_view pattern) const {
  // The pattern is checked but not passed on: another one let through here would still print like
  // this one.
  if (pattern != "#,##0")
    throw std::invalid_argument("unsupported number pattern \"" + std::string(pattern) + "\"");
  return formatter_.format(value);
}

}  // namespace velmaro
