/*
 * Plays the effect from on_start, keeping no state of its own.
 */
#include "traffic_fx/particle_play.h"

#include "platform/packages/particle_system.h"

namespace velmaro {

void Particle_play::on_start() {
  get<ParticleSystem>().play(/*with_children=*/true);
}

}  // namespace velmaro
