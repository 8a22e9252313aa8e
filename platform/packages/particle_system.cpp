/*
 * Keeps the play state of an effect: play and stop change `run_`, and on_frame ends a one-shot run
 * once its duration has passed in game time. No particle is computed here; the emitter's fields
 * are only described to the type registry.
 */
#include "platform/packages/particle_system.h"

#include <nlohmann/json.hpp>

#include "platform/engine/world.h"

namespace velmaro {
namespace {

// Walks depth first and leaves out `object` itself. A destroyed child is skipped together with
// everything below it.
template <class F>
void for_each_below(const Object& object, const F& action) {
  for (const Object* child : object.children()) {
    if (child->destroyed()) continue;
    for (ParticleSystem* system : child->find_all<ParticleSystem>()) action(*system);
    for_each_below(*child, action);
  }
}

}  // namespace

void ParticleSystem::play(bool with_children) {
  play_self();
  if (with_children) for_each_below(object(), [](ParticleSystem& s) { s.play_self(); });
}

// on_frame returns early for a system stopped here, so destroy_when_stopped does not remove its
// object.
void ParticleSystem::stop(bool with_children) {
  run_->playing = false;
  if (with_children) for_each_below(object(), [](ParticleSystem& s) { s.run_->playing = false; });
}

// Playing during a run restarts its clock: with a duration of 1, starts at 5.0 and 5.5 end the run
// at 6.5.
void ParticleSystem::play_self() {
  run_->playing = true;
  ++run_->plays;
  run_->started_at = time().now();
}

void ParticleSystem::on_start() {
  if (play_on_start) play_self();
}

void ParticleSystem::on_frame() {
  if (!run_->playing || looping || time().now() - run_->started_at < duration) return;
  run_->playing = false;
  if (destroy_when_stopped) destroy(object());
}

nlohmann::json ParticleSystem::dump_state() const {
  return {{"playing", run_->playing}, {"plays", run_->plays}};
}

void ParticleSystem::describe(TypeBuilder<ParticleSystem>& type) {
  type.field("play_on_start", &ParticleSystem::play_on_start)
      .field("looping", &ParticleSystem::looping)
      .field("duration", &ParticleSystem::duration)
      .field("destroy_when_stopped", &ParticleSystem::destroy_when_stopped)
      .field("rate", &ParticleSystem::rate)
      .field("lifetime", &ParticleSystem::lifetime)
      .field("speed", &ParticleSystem::speed)
      .field("spread", &ParticleSystem::spread)
      .field("direction", &ParticleSystem::direction)
      .field("gravity", &ParticleSystem::gravity)
      .field("particle_size", &ParticleSystem::particle_size)
      .field("color", &ParticleSystem::color);
}

}  // namespace velmaro
