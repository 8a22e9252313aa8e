/*
 * Scene changes set the state that the per-frame loops are held from. scenes_changed compares the
 * new active scene with the remembered one for the door sound, then rebuilds the menu flag, the
 * hum flag and the ambient list; update reads these, so a change has to be reported before the
 * update that should follow it.
 */
#include "sound/place_cues.h"

#include <algorithm>

#include "platform/engine/object.h"
#include "platform/engine/world.h"
#include "platform/services/sound.h"

namespace velmaro {
namespace {

bool listed(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

void PlaceCues::scenes_changed(World& world, const std::string& active_scene,
                               const std::vector<std::string>& loaded) {
  // Play takes the player from the menu into the home and the pause screen's Menu back: no
  // door is opened on either.
  const bool via_menu =
      listed(tuning_.menu_scenes, active_) || listed(tuning_.menu_scenes, active_scene);
  // On the first call active_ is empty, so the opening scene sounds no door.
  if (!active_.empty() && active_scene != active_ && !via_menu &&
      (listed(tuning_.door_scenes, active_scene) || listed(tuning_.door_scenes, active_)))
    world.services().sound().play("door");
  active_ = active_scene;
  in_menu_ = listed(tuning_.menu_scenes, active_scene);
  hum_ = std::any_of(loaded.begin(), loaded.end(),
                     [&](const std::string& scene) { return listed(tuning_.hum_scenes, scene); });
  ambient_.clear();
  // Names that find no object are skipped, and the lookup is not repeated until the next scene
  // change.
  for (const AmbientCue& cue : tuning_.ambient)
    if (Object* object = world.find_object(cue.object))
      ambient_.emplace_back(Ref<Object>(object), cue.sound);
}

void PlaceCues::update(World& world, std::optional<vec3> listener, Sound& sound) {
  if (in_menu_) sound.hold("theme", 0, std::nullopt);
  if (hum_) {
    // No listener counts as distance 0, so full loudness. With a radius of 200, distance 50 gives
    // 0.75, and from 170 outward it stays at 0.15.
    const float distance = listener ? glm::length(*listener - tuning_.hum_centre) : 0.0f;
    sound.hold("hum", 0, std::nullopt,
               std::clamp(1.0f - distance / tuning_.hum_radius, 0.15f, 1.0f));
  }
  for (const auto& [ref, name] : ambient_)
    if (const Object* object = ref.get_or_null(); object && object->active())
      sound.hold(name, object->id(), object->position());
  (void)world;
}

}  // namespace velmaro
