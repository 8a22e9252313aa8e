/*
 * Each update walks the active objects' live components once and hands them to the vehicle, stride
 * and place cues. Vehicles and renderers are gathered into lists and passed on after the walk,
 * while characters, horses and treadmills are handled as they are met. Collisions arrive
 * separately, through the callback set in attach, and the pairs they leave behind are cleared at
 * the next update. Without a sound service nothing is done.
 */
#include "sound/sound_cues.h"

#include "platform/engine/scenes.h"
#include "platform/engine/world.h"
#include "platform/packages/horse_controller.h"
#include "platform/packages/renderer.h"
#include "platform/packages/user_control.h"
#include "platform/services/sound.h"
#include "riding/fitness_station.h"

namespace velmaro {
namespace {

// A treadmill runs from its start until its stop, while its stop button shows.
template <class Station>
bool hold_belt(Component* component, float pitch, Sound& sound) {
  auto* station = dynamic_cast<Station*>(component);
  // The result tells whether the component is this kind of station, not whether it sounded: a
  // stopped treadmill also returns true, which ends the caller's else-if chain.
  if (!station) return false;
  const Object* stop = station->button2.get_or_null();
  if (!stop || !stop->active()) return true;
  const Object* runner = station->player.get_or_null();
  const Object& at = runner ? *runner : station->object();
  // The loop is keyed by the station's id even when it is placed at the runner.
  sound.hold("belt", station->object().id(), at.position(), 1.0f, pitch);
  return true;
}

}  // namespace

SoundCues::SoundCues(CueTuning tuning, DriveKeys drive_keys)
    : tuning_(tuning),
      vehicles_(tuning.vehicles, std::move(drive_keys)),
      strides_(tuning.strides),
      places_(tuning.places) {}

void SoundCues::attach(World& world) {
  // The callback keeps this object's address and a reference to the world, so both must outlive
  // it.
  world.on_collision([this, &world](Object& self, const Collision& collision) {
    if (Sound* sound = world.services().sound_service) vehicles_.collided(self, collision, *sound);
  });
}

void SoundCues::update(World& world, std::optional<vec3> listener) {
  Sound* sound = world.services().sound_service;
  if (!sound) return;
  vehicles_.end_step();
  const std::vector<std::string> loaded = world.scenes().loaded_names();
  // The active scene leads the string, as in "Home|Home|City", so a switch of active scene among
  // the same loaded ones also counts as a change.
  std::string seen = world.scenes().active_name();
  for (const std::string& name : loaded) seen += "|" + name;
  const bool changed = seen != scenes_seen_;
  scenes_seen_ = std::move(seen);

  std::vector<Vehicle*> vehicles;
  std::vector<Renderer*> renderers;
  const double now = world.time().now();
  const float step = world.time().step();
  for (Object* object : world.objects()) {
    if (!object->active()) continue;
    for (const auto& component : object->components()) {
      if (!component->alive()) continue;
      Component* c = component.get();
      if (auto* vehicle = dynamic_cast<Vehicle*>(c)) {
        vehicles.push_back(vehicle);
      } else if (auto* control = dynamic_cast<UserControl*>(c)) {
        strides_.update_character(*control, now, *sound);
      } else if (auto* horse = dynamic_cast<HorseController*>(c)) {
        strides_.update_horse(*horse, step, *sound);
      } else if (hold_belt<FitnessRun>(c, tuning_.places.belt_run_pitch, *sound) ||
                 hold_belt<FitnessWalk>(c, tuning_.places.belt_walk_pitch, *sound)) {
      } else if (changed) {
        if (auto* renderer = dynamic_cast<Renderer*>(c)) renderers.push_back(renderer);
      }
    }
  }
  // This precedes places_.update so that the menu, hum and ambient loops match the new scenes in
  // the same frame.
  if (changed) {
    strides_.scenes_changed(renderers, world.scenes().active_name());
    places_.scenes_changed(world, world.scenes().active_name(), loaded);
  }
  vehicles_.update(vehicles, world.services().input(), *sound);
  places_.update(world, listener, *sound);
}

}  // namespace velmaro
