// An input whose held keys a test sets directly.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "platform/services/input.h"

namespace velmaro::testing {

class HeldKeys : public Input {
 public:
  std::set<std::string, std::less<>> held;
  bool key_pressed(std::string_view) const override { return false; }
  bool key_held(std::string_view key) const override { return held.count(key) != 0; }
};

}  // namespace velmaro::testing
