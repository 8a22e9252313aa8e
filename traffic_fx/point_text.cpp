/*
 * Formats points with fmt after clearing the sign of coordinates that would print as zero.
 */
#include "traffic_fx/point_text.h"

#include <cmath>

#include <fmt/format.h>

namespace velmaro {
namespace {

// With 2 decimals, -0.004 scales to -0.4 and rounds to zero, so it prints "0.00" and not "-0.00".
float unsigned_zero(float value, int decimals) {
  return std::round(value * std::pow(10.0f, static_cast<float>(decimals))) == 0.0f ? 0.0f : value;
}

}  // namespace

std::string point_text(vec3 point, int decimals) {
  return fmt::format("({:.{}f}, {:.{}f}, {:.{}f})", unsigned_zero(point.x, decimals), decimals,
                     unsigned_zero(point.y, decimals), decimals, unsigned_zero(point.z, decimals),
                     decimals);
}

}  // namespace velmaro
