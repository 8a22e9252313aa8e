// A GUI skin set in the editor: the styles that buttons and labels are drawn with. A page
// refers to the object that carries it and makes it the current skin while it draws.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"
#include "platform/services/gui.h"

namespace velmaro {

class GuiSkinAsset : public Component {
 public:
  GuiSkin skin;

  nlohmann::json dump_state() const override {
    return {{"button_font_size", skin.button.font_size}, {"label_font_size", skin.label.font_size}};
  }
};

}  // namespace velmaro
