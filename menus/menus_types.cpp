/*
 * Ties each menu component class to the name that scenes use for it, so renaming a string here
 * breaks the scenes that name it.
 */
#include "menus/menus_types.h"

#include "menus/gui_skin_asset.h"
#include "menus/hint_panel.h"
#include "menus/loading_button_page.h"
#include "menus/loading_progress.h"
#include "menus/menu_script.h"
#include "menus/pause_script.h"
#include "menus/scene2.h"
#include "platform/engine/type_registry.h"

namespace velmaro {

void register_menus_types(TypeRegistry& registry) {
  registry.add<MenuScript>("MenuScript");
  registry.add<ApplicationManager>("ApplicationManager");
  registry.add<PauseScript>("PauseScript");
  registry.add<GuiSkinAsset>("GuiSkinAsset");
  // scene1 and scene3 are two instances of the LoadingButtonPage template.
  registry.add<scene1>("scene1");
  registry.add<scene2>("scene2");
  registry.add<scene3>("scene3");
  registry.add<HintPanel>("HintPanel");
  registry.add<LoadingProgress>("LoadingProgress");
}

}  // namespace velmaro
