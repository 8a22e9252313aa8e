// A pointer press (a mouse click or a tap) on the UI: it presses the topmost laid-out button
// under it, through the same path as a scripted press. Later objects are drawn over earlier
// ones; an element that is not shown cannot be hit.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/ui_layout.h"

namespace velmaro {

class World;
class Object;

// The topmost active object with a button and a layout whose rectangle holds the point.
Object* ui_button_at(World& world, ScreenSize screen, float x, float y);

// Runs every button of the object as a press does; a disabled or non-interactable button does
// nothing. Returns how many ran.
int press_buttons(World& world, Object& object);

// The keys of the shown hold controls (UiHoldKey) under any of the points, the topmost
// control under each.
std::set<std::string> held_ui_keys(World& world, ScreenSize screen,
                                   const std::vector<vec2>& points);

// The rectangle the shown walking stick (UiTouchStick) rests in; none when none shows.
std::optional<GuiRect> touch_stick_rect(const World& world, ScreenSize screen);

// Presses the button under the point; false when there is none or it could not be pressed.
bool press_ui_at(World& world, ScreenSize screen, float x, float y);

}  // namespace velmaro
