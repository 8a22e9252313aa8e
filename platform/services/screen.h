// The screen the game draws on, in pixels.
#pragma once

namespace velmaro {

class Screen {
 public:
  virtual ~Screen() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
};

}  // namespace velmaro
