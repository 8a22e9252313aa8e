// The inspector (F1): the live objects as a tree by scene and parent with their active flags;
// the selected object's transform and each component with its reflected fields, edited in
// place, and its operations as buttons; the preference store; the ad services; the log.
// Every edit goes through the reflection table as a scene file would, so a value of the wrong
// kind is refused with the field's message, and it is handed on as the script command that
// repeats it, so that a recorded session still replays.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/backends/sdl/tool_rect.h"
#include "platform/engine/log.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace velmaro {

class World;
class Object;
class Component;
struct FieldInfo;
struct OperationInfo;
namespace simulated_ads {
class SimulatedAds;
}

struct InspectorLook {
  float font_pixels = 20.0f;    // the tools' text, whatever the game's font is
  std::size_t log_lines = 200;  // the log keeps this many of the latest lines
};

class Inspector {
 public:
  // Gets each edit as the script command that repeats it, or as a comment when no command can
  // name its object (two objects of that name, a second component of that type).
  using Record = std::function<void(const std::vector<std::string>& words)>;
  using Note = std::function<void(const std::string& text)>;

  Inspector(World& world, simulated_ads::SimulatedAds& ads, InspectorLook look, Record record,
            Note note);

  // Draws the inspector's window into ImGui's current frame; returns its rectangle on screen.
  ToolRect draw();

  void select(Object* object) { selected_ = Ref<Object>(object); }
  Object* selected() const { return selected_.get_or_null(); }

  // What the editors call. Sets the field from the text typed; the message when refused.
  std::string edit_field(Component& component, const FieldInfo& field, const std::string& text);
  void call_operation(Component& component, const OperationInfo& operation,
                      const std::string& argument);
  void move_object(Object& object, vec3 position);
  // The message of the last refused edit, shown under the components.
  const std::string& refusal() const { return refusal_; }

 private:
  void draw_tree();
  void draw_node(Object& object);
  void draw_selected();
  void draw_component(Component& component);
  void draw_store();
  void draw_ads();
  void draw_log();
  // The object's name, when it alone has it, and the component's type, when it is the
  // object's first of that type: what a script command names them by.
  bool nameable(const Component& component) const;

  World& world_;
  simulated_ads::SimulatedAds& ads_;
  InspectorLook look_;
  Record record_;
  Note note_;
  LogTail log_;
  Ref<Object> selected_;
  std::map<std::string, std::string> arguments_;  // what is typed for operations with one
  std::string refusal_;
};

}  // namespace velmaro
