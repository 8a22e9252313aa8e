// The sprites of a playing particle system at a moment of game time. Nothing is stored: each
// particle's birth, direction and path follow from its index, so drawing changes no state and
// two runs of the same game show the same sprites.
#pragma once

#include <vector>

#include "platform/engine/math.h"

namespace velmaro {
class ParticleSystem;
}

namespace velmaro::render {

struct Sprite {
  vec3 position;  // world units
  float size;     // world units across
  glm::vec4 color;
};

// Adds the live particles of `system` at game time `now`, at most `max_particles` of them
// (the youngest), to `out`.
void add_sprites(const ParticleSystem& system, double now, int max_particles,
                 std::vector<Sprite>& out);

}  // namespace velmaro::render
