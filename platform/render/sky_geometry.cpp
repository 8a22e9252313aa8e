#include "platform/render/sky_geometry.h"

#include <cmath>
#include <numbers>

namespace velmaro::render {
namespace {

float hash(float n) {
  const double x = std::sin(double(n)) * 43758.5453;
  return float(x - std::floor(x));
}

// Far enough down that a view pitched towards the ground still sees the skyline's colour
// wherever no surface covers the sky: the elevation of -80 degrees.
constexpr float kBottom = -5.7f;

}  // namespace

float skyline_height(int band) {
  return 0.012f + 0.05f * hash(float(band)) * hash(std::floor(float(band) / 5.0f) + 17.0f);
}

std::vector<vec3> skyline_triangles() {
  std::vector<vec3> triangles;
  triangles.reserve(kSkylineBands * 6);
  const auto direction = [](int edge, float up) {
    // Bands are counted by atan(x, z) from -pi.
    const float angle = (float(edge) / kSkylineBands - 0.5f) * 2.0f * std::numbers::pi_v<float>;
    return vec3(std::sin(angle), up, std::cos(angle));
  };
  for (int band = 0; band < kSkylineBands; ++band) {
    // The top's elevation has this sine on the unit cylinder.
    const float h = skyline_height(band);
    const float top = h / std::sqrt(1.0f - h * h);
    const vec3 a = direction(band, kBottom), b = direction(band + 1, kBottom);
    const vec3 c = direction(band + 1, top), d = direction(band, top);
    triangles.insert(triangles.end(), {a, b, c, a, c, d});
  }
  return triangles;
}

std::vector<vec3> sky_dome_triangles() {
  constexpr int kSegments = 64, kRings = 16;
  const auto direction = [](int segment, int ring) {
    const float turn = float(segment) / kSegments * 2.0f * std::numbers::pi_v<float>;
    const float rise = float(ring) / kRings;
    const float elevation = rise * rise * 0.5f * std::numbers::pi_v<float>;
    return vec3(std::cos(elevation) * std::sin(turn), std::sin(elevation),
                std::cos(elevation) * std::cos(turn));
  };
  std::vector<vec3> triangles;
  triangles.reserve(kSegments * kRings * 6);
  for (int ring = 0; ring < kRings; ++ring)
    for (int segment = 0; segment < kSegments; ++segment) {
      const vec3 a = direction(segment, ring), b = direction(segment + 1, ring);
      const vec3 c = direction(segment + 1, ring + 1), d = direction(segment, ring + 1);
      triangles.insert(triangles.end(), {a, b, c, a, c, d});
    }
  return triangles;
}

}  // namespace velmaro::render
