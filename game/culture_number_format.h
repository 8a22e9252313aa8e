// Number formatting through ICU in the chosen culture.
#pragma once

#include <string>

#include "platform/services/number_format.h"
#include "platform/text/integer_formatter.h"

namespace velmaro {

class CultureNumberFormat final : public NumberFormat {
 public:
  explicit CultureNumberFormat(std::string culture) : formatter_(std::move(culture)) {}
  // The game formats with "#,##0" only; any other pattern is a programming error.
  std::string format_integer(std::int32_t value, std::string_view pattern) const override;
  const std::string& culture() const { return formatter_.culture(); }

 private:
  IntegerFormatter formatter_;
};

}  // namespace velmaro
