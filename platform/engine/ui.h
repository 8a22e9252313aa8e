// UI elements: a text, a button bound to an operation by name, a control held like a key,
// the touch screen's walking stick, and an audio source.
#pragma once

#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"

namespace velmaro {

class UiText : public Component {
 public:
  std::string text;

  nlohmann::json dump_state() const override;
  static void describe(TypeBuilder<UiText>& type);
};

// Pressing the button calls `operation` on the first component named `component` of the
// `target` object, with `argument` when the operation takes one. An object may carry several
// buttons; a press runs them in order.
class UiButton : public Component {
 public:
  Ref<Object> target;
  std::string component;
  std::string operation;
  std::optional<std::string> argument;
  bool interactable = true;

  // Runs the bound operation as a hook of the target component; false when the button
  // cannot be pressed (inactive, disabled, not interactable).
  bool press();

  static void describe(TypeBuilder<UiButton>& type);
};

// A control that acts while held: as long as a pointer or a finger is down on it, `key` is
// held, as if pressed on a keyboard; lifting it, or sliding off, lets the key go.
class UiHoldKey : public Component {
 public:
  std::string key;

  static void describe(TypeBuilder<UiHoldKey>& type);
};

// Where the touch screen's walking stick rests: the circle inside its layout's rectangle.
// A finger put down anywhere in the lower left quarter takes the stick there; the window
// draws it while the last input was a touch and no hold control shows.
class UiTouchStick : public Component {
 public:
  static void describe(TypeBuilder<UiTouchStick>&) {}
};

// A bar filled from the left to `fraction` (0 to 1) of its rectangle, as a loading page's.
class UiProgressBar : public Component {
 public:
  float fraction = 0.0f;

  nlohmann::json dump_state() const override;
  static void describe(TypeBuilder<UiProgressBar>& type);
};

class AudioSource : public Component {
 public:
  std::string clip;
  void play();
  int plays() const { return plays_; }

  static void describe(TypeBuilder<AudioSource>& type);

 private:
  int plays_ = 0;
};

class TypeRegistry;
// Registers the engine's own component types.
void register_engine_types(TypeRegistry& registry);

}  // namespace velmaro
