// Number formatting in the device's culture.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmaro {

class NumberFormat {
 public:
  virtual ~NumberFormat() = default;
  // `pattern` is a decimal pattern such as "#,##0"; grouping and symbols follow the culture.
  virtual std::string format_integer(std::int32_t value, std::string_view pattern) const = 0;
};

}  // namespace velmaro
