/*
 * Streams one scene in and out as a tagged body crosses a trigger. Entry requests the load at
 * once, while leaving only queues the scene's name, and on_frame hands the queue to the scene
 * system and empties it. The loaded flag ties the two handlers together.
 */
#include "save_travel/additive_load.h"

#include "platform/engine/contact.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"

namespace velmaro {

namespace {

constexpr const char* kBodyTag = "Target";

}  // namespace

void AdditiveLoad::on_start() {
  loaded = false;
}

void AdditiveLoad::on_trigger_enter(const TriggerContact& contact) {
  if (contact.tag() != kBodyTag || loaded) return;
  // Set as the load is requested, so a second body collider entering does not request it again.
  loaded = true;
  world().scenes().load_in_background(OpenScene, true);
}

void AdditiveLoad::on_trigger_leave(const TriggerContact& contact) {
  if (contact.tag() != kBodyTag) return;
  loaded = false;
  // Queued whether or not this zone loaded the scene: any body collider leaving counts.
  scenesToUnload.push_back(OpenScene);
}

void AdditiveLoad::on_frame() {
  if (scenesToUnload.empty()) return;
  for (const std::string& name : scenesToUnload) world().scenes().unload_in_background(name);
  scenesToUnload.clear();
}

nlohmann::json AdditiveLoad::dump_state() const {
  return {{"OpenScene", OpenScene}, {"loaded", loaded}, {"scenesToUnload", scenesToUnload}};
}

void AdditiveLoad::describe(TypeBuilder<AdditiveLoad>& type) {
  type.field("Target", &AdditiveLoad::Target).field("OpenScene", &AdditiveLoad::OpenScene);
}

}  // namespace velmaro
