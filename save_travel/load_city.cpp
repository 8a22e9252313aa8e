/*
 * Requests an ad and loads the scene when one particular object enters the trigger.
 */
#include "save_travel/load_city.h"

#include "ads/ad.h"
#include "platform/engine/contact.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"

namespace velmaro {

void LoadCity::on_trigger_enter(const TriggerContact& contact) {
  // An unset tuft gives null, which no contact's address equals.
  if (&contact.other != tuft.get_or_null()) return;
  Ad::ad->ShowVideoFirst();
  world().scenes().load(scene);
}

void LoadCity::describe(TypeBuilder<LoadCity>& type) {
  type.field("tuft", &LoadCity::tuft).field("scene", &LoadCity::scene);
}

}  // namespace velmaro
