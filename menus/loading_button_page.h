// The two loading pages with a button, `scene1` and `scene3`. In every GUI pass each sizes
// its skin's fonts to the screen and draws one button; a press writes the other button page
// under "LevelName" and begins loading the intermediate page in the background. Nothing is
// kept between passes, so two presses before the scene changes begin two loads.
#pragma once

#include "menus/gui_skin_asset.h"
#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"

namespace velmaro {

// What tells the two pages apart.
struct FirstButtonPage {
  static constexpr const char* label = "Load 2nd level";
  static constexpr const char* other_page = "LoadingBars/scene3";
};
struct SecondButtonPage {
  static constexpr const char* label = "Load 1st level";
  static constexpr const char* other_page = "LoadingBars/scene1";
};

template <class Page>
class LoadingButtonPage : public Component {
 public:
  Ref<GuiSkinAsset> skin;  // unset: the GUI's default skin gets the font sizes

  void on_gui() override;
  static void describe(TypeBuilder<LoadingButtonPage>& type) {
    type.field("skin", &LoadingButtonPage::skin);
  }
};

extern template class LoadingButtonPage<FirstButtonPage>;
extern template class LoadingButtonPage<SecondButtonPage>;

using scene1 = LoadingButtonPage<FirstButtonPage>;
using scene3 = LoadingButtonPage<SecondButtonPage>;

}  // namespace velmaro
