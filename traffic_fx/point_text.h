// Points as the developer log shows them.
#pragma once

#include <string>

#include "platform/engine/math.h"

namespace velmaro {

// "(x, y, z)" with `decimals` digits after the point, e.g. "(12.3, 0.5, -40.0)". A coordinate
// that rounds to zero is written without a sign.
std::string point_text(vec3 point, int decimals);

}  // namespace velmaro
