/*
 * Finds the fixed position for an interior by scanning a small table from the top, and supplies
 * the home position on its own.
 */
#include "save_travel/return_points.h"

#include <string_view>

namespace velmaro {

namespace {

struct DoorPoint {
  std::string_view level;
  float x, y, z;
};

// First matching row wins.
constexpr DoorPoint kDoorPoints[] = {
    {"ToHome1", 1038.65f, 20.15875f, 894.19f},
    {"ToHorse1", 1024.69f, 20.15875f, 834.95f},
    {"ToGallery1", 1069.47f, 20.15875f, 1110.45f},
    {"ToFitness1", 883.87f, 20.15875f, 1042.68f},
};

}  // namespace

std::optional<vec3> door_return_point(const std::optional<std::string>& level) {
  // With no interior entered yet there is no name to compare, so the caller uses its own position.
  if (!level) return std::nullopt;
  for (const DoorPoint& point : kDoorPoints)
    if (*level == point.level) return vec3(point.x, point.y, point.z);
  return std::nullopt;
}

vec3 home_return_point() {
  return {841.2722f, 1.210763f, 170.8203f};
}

}  // namespace velmaro
