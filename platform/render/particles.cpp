#include "platform/render/particles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/gtc/constants.hpp>

#include "platform/engine/object.h"
#include "platform/packages/particle_system.h"

namespace velmaro::render {
namespace {

// A well-mixed 32-bit hash, mapped to [0, 1).
float unit_hash(std::uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  x ^= x >> 33;
  return static_cast<float>(x >> 40) / static_cast<float>(1 << 24);
}

// A direction within `spread` radians of `axis`, picked by the particle's index.
vec3 direction_in_cone(vec3 axis, float spread, std::uint64_t seed) {
  const float cos_max = std::cos(spread);
  const float z = 1.0f - unit_hash(seed * 2 + 1) * (1.0f - cos_max);
  const float turn = glm::two_pi<float>() * unit_hash(seed * 2 + 2);
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  const vec3 local(r * std::cos(turn), r * std::sin(turn), z);
  // A frame around the axis.
  const vec3 helper = std::abs(axis.y) < 0.9f ? vec3(0, 1, 0) : vec3(1, 0, 0);
  const vec3 u = glm::normalize(glm::cross(helper, axis));
  const vec3 v = glm::cross(axis, u);
  return u * local.x + v * local.y + axis * local.z;
}

}  // namespace

void add_sprites(const ParticleSystem& system, double now, int max_particles,
                 std::vector<Sprite>& out) {
  if (!system.is_playing() || max_particles <= 0) return;
  const double rate = system.rate, lifetime = system.lifetime;
  if (!(rate > 0) || !(lifetime > 0) || !std::isfinite(rate) || !std::isfinite(lifetime)) return;
  const double age = now - system.started_at();
  if (age < 0) return;
  // Emission runs from the start and, for a one-shot system, ends with its duration.
  const double emitting = system.looping ? age : std::min(age, double(system.duration));
  const double last = std::floor(emitting * rate);  // index of the newest particle
  const double first =
      std::max({0.0, std::floor((age - lifetime) * rate) + 1, last - max_particles + 1});
  const Object& object = system.object();
  const vec3 origin = object.position();
  vec3 axis = object.rotation() * system.direction;
  axis = glm::length(axis) > 1e-6f ? glm::normalize(axis) : vec3(0, 1, 0);
  const float spread = glm::radians(std::clamp(system.spread, 0.0f, 180.0f));
  const std::uint64_t seed = object.id() * 0x9E3779B97F4A7C15ULL;
  // Counted in whole particles: far from zero, adding one to a double can change nothing.
  const auto count =
      static_cast<int>(std::min(std::max(0.0, last - first + 1), double(max_particles)));
  for (int i = 0; i < count; ++i) {
    const double k = first + i;
    const float t = static_cast<float>(age - k / rate);
    if (t < 0 || t >= lifetime) continue;
    const auto index = static_cast<std::uint64_t>(k);
    const vec3 dir = direction_in_cone(axis, spread, seed + index);
    const float speed = system.speed * (0.75f + 0.5f * unit_hash(seed + index * 7 + 3));
    const vec3 position = origin + dir * speed * t + vec3(0, -0.5f * system.gravity * t * t, 0);
    const float life = t / static_cast<float>(lifetime);
    out.push_back(
        {position, system.particle_size * (1.0f + life), glm::vec4(system.color, 1.0f - life)});
  }
}

}  // namespace velmaro::render
