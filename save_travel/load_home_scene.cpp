/*
 * Turns the body's entry into the door into a stored return point and a scene change.
 */
#include "save_travel/load_home_scene.h"

#include "ads/ad.h"
#include "platform/engine/contact.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"
#include "save_travel/save_system.h"

namespace velmaro {

void LoadHomeScene::on_trigger_enter(const TriggerContact& contact) {
  if (&contact.other != tuft.get_or_null()) return;
  Ad::ad->ShowVideoFirst();
  SaveSystem& slot = SaveSystem::instance.get();
  // The level first: setPos chooses the return point by it.
  slot.level = level;
  // The body's pose is read before the load, which replaces the scene the body stands in.
  slot.setPos(tuft->position());
  slot.rot = tuft->euler_angles().y;
  // Marks the point as valid; place_on_arrival ignores the slot without it.
  slot.saved = true;
  world().scenes().load(level);
}

void LoadHomeScene::describe(TypeBuilder<LoadHomeScene>& type) {
  type.field("tuft", &LoadHomeScene::tuft).field("level", &LoadHomeScene::level);
}

}  // namespace velmaro
