// Where a tool's window lies on screen, in pixels, so that a press on it stays the tool's.
#pragma once

namespace velmaro {

struct ToolRect {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
  bool contains(float x, float y) const { return x >= left && y >= top && x < right && y < bottom; }
};

// The rectangle of the ImGui window being drawn (between Begin and End).
ToolRect current_window_rect();

}  // namespace velmaro
