// The immediate-mode GUI: components draw into it during the GUI pass. Rectangles are in
// screen pixels measured from the top-left corner.
#pragma once

#include <string_view>

namespace velmaro {

struct GuiRect {
  float left = 0, top = 0, width = 0, height = 0;
};

struct GuiStyle {
  int font_size = 0;
};

// A skin is a set of styles; scenes may give components their own.
struct GuiSkin {
  GuiStyle button;
  GuiStyle label;
};

class Gui {
 public:
  virtual ~Gui() = default;
  virtual void begin_pass() = 0;
  virtual void end_pass() = 0;
  // The skin buttons and labels are drawn with; null sets the default skin back.
  virtual GuiSkin& skin() = 0;
  virtual void set_skin(GuiSkin* skin) = 0;
  // Draws a button; true when it was pressed in this pass.
  virtual bool button(GuiRect rect, std::string_view label) = 0;
};

}  // namespace velmaro
