/*
 * Finds which UI elements lie under screen points, and presses buttons or collects held keys
 * accordingly. Hit tests walk the world's objects to the end and keep the last match, so later
 * objects cover earlier ones.
 */
#include "platform/engine/ui_pointer.h"

#include "platform/engine/ui.h"
#include "platform/engine/world.h"

namespace velmaro {

// Right and bottom edges are excluded: left 100 and width 50 take x from 100 to just under 150. A
// disabled button still takes the hit and covers those beneath.
Object* ui_button_at(World& world, ScreenSize screen, float x, float y) {
  Object* hit = nullptr;
  for (Object* object : world.objects()) {
    if (!object->active() || !object->find<UiButton>()) continue;
    const auto rect = ui_rect(*object, screen);
    if (rect && x >= rect->left && x < rect->left + rect->width && y >= rect->top &&
        y < rect->top + rect->height)
      hit = object;
  }
  return hit;
}

int press_buttons(World& world, Object& object) {
  int pressed = 0;
  for (UiButton* button : object.find_all<UiButton>()) {
    // Tested just before each press, so a button switched off by an earlier one is skipped.
    if (!button->active_and_enabled() || !button->interactable) continue;
    world.run_hook(*button, "button", [&] { button->press(); });
    ++pressed;
  }
  return pressed;
}

// Unlike buttons, disabled controls are passed over and cover nothing. Two points on one control
// yield a single key.
std::set<std::string> held_ui_keys(World& world, ScreenSize screen,
                                   const std::vector<vec2>& points) {
  std::set<std::string> keys;
  for (const vec2 point : points) {
    const UiHoldKey* top = nullptr;
    for (Object* object : world.objects()) {
      if (!object->active()) continue;
      const UiHoldKey* control = object->find<UiHoldKey>();
      if (!control || !control->enabled()) continue;
      const auto rect = ui_rect(*object, screen);
      if (rect && point.x >= rect->left && point.x < rect->left + rect->width &&
          point.y >= rect->top && point.y < rect->top + rect->height)
        top = control;
    }
    if (top && !top->key.empty()) keys.insert(top->key);
  }
  return keys;
}

// The first active stick decides, even if it has no layout and so no rectangle.
std::optional<GuiRect> touch_stick_rect(const World& world, ScreenSize screen) {
  for (const Object* object : world.objects())
    if (object->active() && object->find<UiTouchStick>()) return ui_rect(*object, screen);
  return std::nullopt;
}

bool press_ui_at(World& world, ScreenSize screen, float x, float y) {
  Object* hit = ui_button_at(world, screen, x, y);
  return hit && press_buttons(world, *hit) > 0;
}

}  // namespace velmaro
