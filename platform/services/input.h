// Keys by name ("escape" is the device's back key).
#pragma once

#include <string_view>

namespace velmaro {

class Input {
 public:
  virtual ~Input() = default;
  // True in the frame the key went down.
  virtual bool key_pressed(std::string_view key) const = 0;
  virtual bool key_held(std::string_view key) const = 0;
};

}  // namespace velmaro
