/*
 * Shows the running world in ImGui tabs and applies the edits made there. Each draw() walks the
 * world afresh; what lasts between frames is the selection, the arguments typed for operations,
 * the last refusal and the tail of the log. The widgets hand changes to edit_field(),
 * call_operation() or move_object(), which act on the world and report through record_ or note_,
 * depending on whether a script could find the target by name. Those three can also be called
 * without any drawing.
 */
#include "platform/backends/sdl/inspector.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <map>

#include "platform/engine/live_edit.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"
#include "platform/services/preferences.h"
#include "platform/services/services.h"
#include "platform/simulated_ads/simulated_ads.h"

namespace velmaro {
namespace {

const ImVec4 kRefused{1.0f, 0.45f, 0.4f, 1.0f};
const ImVec4 kInactive{0.6f, 0.6f, 0.6f, 1.0f};

std::string number_text(float value) {
  return nlohmann::json(value).dump();
}

}  // namespace

// Call it between Begin() and End(), since ImGui answers for the window being built. Position and
// size become two corners: at 10, 10 with size 300 by 200 the result is 10, 10, 310, 210.
ToolRect current_window_rect() {
  const ImVec2 at = ImGui::GetWindowPos();
  const ImVec2 size = ImGui::GetWindowSize();
  return {at.x, at.y, at.x + size.x, at.y + size.y};
}

Inspector::Inspector(World& world, simulated_ads::SimulatedAds& ads, InspectorLook look,
                     Record record, Note note)
    : world_(world),
      ads_(ads),
      look_(look),
      record_(std::move(record)),
      note_(std::move(note)),
      log_(look.log_lines) {}

bool Inspector::nameable(const Component& component) const {
  const Object& object = component.object();
  int named = 0;
  // Each comparison adds 0 or 1, and the component's own object is counted as well, so a unique
  // name gives exactly 1.
  for (const Object* other : world_.objects()) named += other->name() == object.name();
  if (named != 1) return false;
  // The first live component of the type settles the answer: of two with the same type, the first
  // gives true and the second false. Dead ones are passed over, so the second becomes nameable
  // once the first has died.
  for (const auto& other : object.components())
    if (other->alive() && other->type_name() == component.type_name())
      return other.get() == &component;
  return false;
}

std::string Inspector::edit_field(Component& component, const FieldInfo& field,
                                  const std::string& text) {
  // An accepted edit leaves this empty, which also clears the message of an earlier refusal. A
  // refused one returns before anything is recorded, so the script holds only edits that took
  // effect.
  refusal_ = set_live_field(world_, component, field, field_value_from_text(field, text));
  if (!refusal_.empty()) return refusal_;
  if (nameable(component))
    record_({"set", component.object().name(), component.type_name(), field.name, text});
  else
    note_("inspector set " + component.type_name() + "." + field.name + " of \"" +
          component.object().name() + "\" to " + text + ", which no command can repeat");
  return {};
}

void Inspector::call_operation(Component& component, const OperationInfo& operation,
                               const std::string& argument) {
  // Reported before the operation runs, because an operation may rename or destroy its own object,
  // and a replay has to find it under the name it has now.
  if (nameable(component)) {
    std::vector<std::string> words{"call", component.object().name(), component.type_name(),
                                   operation.name};
    if (operation.takes_argument) words.push_back(argument);
    record_(words);
  } else {
    note_("inspector called " + component.type_name() + "." + operation.name + " of \"" +
          component.object().name() + "\", which no command can repeat");
  }
  world_.run_hook(component, "inspector call", [&] { operation.call(component, argument); });
}

void Inspector::move_object(Object& object, vec3 position) {
  object.set_position(position);
  // Only the object's name has to be unique here; nameable() would also ask about a component,
  // which the move command doesn't mention.
  int named = 0;
  for (const Object* other : world_.objects()) named += other->name() == object.name();
  if (named == 1)
    record_({"move", object.name(), number_text(position.x), number_text(position.y),
             number_text(position.z)});
  else
    note_("inspector moved an object named \"" + object.name() + "\", which no command can repeat");
}

ToolRect Inspector::draw() {
  const ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x * 0.45f, io.DisplaySize.y * 0.9f),
                           ImGuiCond_FirstUseEver);
  const bool open = ImGui::Begin("Inspector");
  // Taken before the collapsed case returns, so a window folded down to its title bar still
  // reports a rectangle and keeps its clicks from the game.
  const ToolRect rect = current_window_rect();
  if (!open) {
    // ImGui wants End() even when Begin() returns false. The tab calls below differ: their End is
    // due only after a Begin that returned true.
    ImGui::End();
    return rect;
  }
  if (ImGui::BeginTabBar("inspector")) {
    if (ImGui::BeginTabItem("Objects")) {
      // EndChild() is due whatever BeginChild() returns, so the result is not tested. The tree
      // takes 40% of the width and the zero size of the next child takes the rest.
      ImGui::BeginChild("tree", ImVec2(ImGui::GetContentRegionAvail().x * 0.4f, 0), true);
      draw_tree();
      ImGui::EndChild();
      ImGui::SameLine();
      ImGui::BeginChild("selected", ImVec2(0, 0), true);
      draw_selected();
      ImGui::EndChild();
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("Store")) {
      draw_store();
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("Ads")) {
      draw_ads();
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("Log")) {
      draw_log();
      ImGui::EndTabItem();
    }
    ImGui::EndTabBar();
  }
  ImGui::End();
  return rect;
}

void Inspector::draw_tree() {
  // Roots by scene, scenes in the order their first object was made.
  std::vector<std::string> order;
  std::map<std::string, std::vector<Object*>> roots;
  for (Object* object : world_.objects()) {
    if (object->parent()) continue;
    const std::string scene = world_.scenes().name_of(object->scene());
    // Tested before the next line creates the entry. The map alone would list the scenes
    // alphabetically, hence the separate order.
    if (!roots.count(scene)) order.push_back(scene);
    roots[scene].push_back(object);
  }
  for (const auto& scene : order) {
    ImGui::SetNextItemOpen(true, ImGuiCond_FirstUseEver);
    if (!ImGui::TreeNode(scene.c_str())) continue;
    for (Object* object : roots[scene]) draw_node(*object);
    ImGui::TreePop();
  }
}

void Inspector::draw_node(Object& object) {
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (object.children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
  if (selected() == &object) flags |= ImGuiTreeNodeFlags_Selected;
  // The push and the pop below test the same condition, which keeps ImGui's style stack balanced.
  // The grey follows active(), so it also marks an object switched off through a parent, while
  // "(off)" marks only the object's own flag.
  if (!object.active()) ImGui::PushStyleColor(ImGuiCol_Text, kInactive);
  // The object's address serves as the ID, so siblings of the same name open and close separately.
  const bool open = ImGui::TreeNodeEx(&object, flags, "%s%s", object.name().c_str(),
                                      object.active_self() ? "" : "  (off)");
  if (!object.active()) ImGui::PopStyleColor();
  // A click on the arrow only folds or unfolds the node and leaves the selection alone.
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) select(&object);
  if (!open) return;
  // A destroyed child can still be in its parent's list, so it is skipped here.
  for (Object* child : object.children())
    if (!child->destroyed()) draw_node(*child);
  ImGui::TreePop();
}

void Inspector::draw_selected() {
  Object* object = selected();
  if (!object) {
    ImGui::TextUnformatted("Select an object in the tree.");
    return;
  }
  ImGui::Text("%s", object->name().c_str());
  ImGui::Text("tag \"%s\", layer %d, %s%s", object->tag().c_str(), object->layer(),
              object->active_self() ? "active" : "inactive",
              object->active_self() && !object->active() ? " (a parent is not)" : "");
  vec3 position = object->position();
  float values[3] = {position.x, position.y, position.z};
  ImGui::InputFloat3("position", values);
  // Applied once the field is left after a change, so typing 12.5 records one move and not one for
  // each key.
  if (ImGui::IsItemDeactivatedAfterEdit()) move_object(*object, {values[0], values[1], values[2]});
  const vec3 euler = object->euler_angles();
  ImGui::Text("rotation %.2f %.2f %.2f", euler.x, euler.y, euler.z);
  const vec3 scale = object->local_scale();
  ImGui::Text("scale %.3g %.3g %.3g", scale.x, scale.y, scale.z);
  for (const auto& component : object->components())
    if (component->alive()) draw_component(*component);
  if (!refusal_.empty()) ImGui::TextColored(kRefused, "%s", refusal_.c_str());
}

void Inspector::draw_component(Component& component) {
  // The address keeps the widgets of two components of the same type apart.
  ImGui::PushID(&component);
  // ImGui takes the ID from "###" onwards only, so the header stays open or closed when
  // "(disabled)" comes or goes.
  const std::string title =
      component.type_name() + (component.enabled() ? "" : "  (disabled)") + "###component";
  ImGui::SetNextItemOpen(true, ImGuiCond_FirstUseEver);
  if (ImGui::CollapsingHeader(title.c_str())) {
    for (const FieldInfo& field : component.type().fields) {
      ImGui::PushID(field.name.c_str());
      // A checkbox applies at once, as each click is a complete value; the other types are edited
      // as text and wait until the field is left.
      if (field.type == "bool") {
        bool value = field.dump(component).get<bool>();
        if (ImGui::Checkbox(field.name.c_str(), &value))
          edit_field(component, field, value ? "true" : "false");
      } else {
        std::string text = field_text(field, component);
        ImGui::InputText(field.name.c_str(), &text);
        if (ImGui::IsItemDeactivatedAfterEdit()) edit_field(component, field, text);
        if (ImGui::IsItemHovered()) {
          ImGui::BeginTooltip();
          ImGui::PushTextWrapPos(ImGui::GetFontSize() * 30.0f);
          ImGui::TextDisabled("%s", field.type.c_str());
          ImGui::TextUnformatted(text.c_str());
          ImGui::PopTextWrapPos();
          ImGui::EndTooltip();
        }
      }
      ImGui::PopID();
    }
    for (const OperationInfo& operation : component.type().operations) {
      ImGui::PushID(operation.name.c_str());
      // Keyed by type and operation, not by object, so what was typed for one object is offered
      // for the next of that type. The first use creates an empty text.
      std::string& argument = arguments_[component.type_name() + "." + operation.name];
      if (ImGui::Button(operation.name.c_str())) call_operation(component, operation, argument);
      if (operation.takes_argument) {
        ImGui::SameLine();
        ImGui::InputText("argument", &argument);
      }
      ImGui::PopID();
    }
  }
  ImGui::PopID();
}

void Inspector::draw_store() {
  const Preferences* store = world_.services().preferences_service;
  if (!store) return;
  if (!ImGui::BeginTable("store", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_Borders)) return;
  for (const auto& [key, value] : store->all_ints()) {
    // TableNextColumn() starts a new row after the last column, so two calls for each entry make
    // one row.
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(key.c_str());
    ImGui::TableNextColumn();
    ImGui::Text("%d", value);
  }
  for (const auto& [key, value] : store->all_strings()) {
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(key.c_str());
    ImGui::TableNextColumn();
    ImGui::TextWrapped("\"%s\"", value.c_str());
  }
  ImGui::EndTable();
}

void Inspector::draw_ads() {
  const std::string state = ads_.snapshot().dump(2);
  // Zero wraps at the window's right edge.
  ImGui::PushTextWrapPos(0.0f);
  ImGui::TextUnformatted(state.c_str());
  ImGui::PopTextWrapPos();
}

void Inspector::draw_log() {
  for (const auto& line : log_.lines()) {
    if (line.level == "error")
      ImGui::TextColored(kRefused, "%s", line.message.c_str());
    else
      ImGui::TextUnformatted(line.message.c_str());
  }
  // Follows new lines only while the view is at the bottom, so scrolling up to read is not undone
  // by the next frame.
  if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
}

}  // namespace velmaro
