/*
 * Draws a loading page's button and acts on it within a single GUI pass. The page type supplies
 * just the label and the name to store, so both pages share this one body.
 */
#include "menus/loading_button_page.h"

#include "menus/loading_names.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"
#include "platform/services/gui.h"
#include "platform/services/preferences.h"
#include "platform/services/screen.h"

namespace velmaro {
namespace {

// Fractions of the screen height.
constexpr float kButtonFontSize = 0.05f;
constexpr float kLabelFontSize = 0.045f;

// The button's rectangle, in fractions of the screen size.
constexpr GuiRect kButtonArea{0.31f, 0.6f, 0.4f, 0.1f};

}  // namespace

template <class Page>
void LoadingButtonPage<Page>::on_gui() {
  Gui& gui = services().gui();
  // This comes before the font sizes, which are written to whichever skin is current by then.
  gui.set_skin(skin ? &skin->skin : nullptr);
  const float width = static_cast<float>(services().screen().width());
  const float height = static_cast<float>(services().screen().height());
  // The casts drop the fraction: a height of 1080 gives a button font of 54 and a label font of
  // 48, from 48.6.
  gui.skin().button.font_size = static_cast<int>(height * kButtonFontSize);
  gui.skin().label.font_size = static_cast<int>(height * kLabelFontSize);
  const GuiRect area{width * kButtonArea.left, height * kButtonArea.top, width * kButtonArea.width,
                     height * kButtonArea.height};
  if (!gui.button(area, Page::label)) return;
  services().prefs().set_string(kLevelNameKey, Page::other_page);
  world().scenes().load_in_background(kIntermediatePage, false);
}

// The header declares these two instantiations extern and the template's body is here, so a
// further page needs a line in both places.
template class LoadingButtonPage<FirstButtonPage>;
template class LoadingButtonPage<SecondButtonPage>;

}  // namespace velmaro
