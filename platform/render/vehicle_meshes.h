// The unit meshes of vehicle bodies, front towards +z, up +y, each filling the cube from -0.5 to
// 0.5 that a renderer's size scales: the painted body of a car below its windows (with an arch
// cut over each wheel), the glass cabin above it, a motorbike's frame and tank and a scooter's
// body. Scene data sizes and places each part; the wheels are drawn apart, as wheels.
//
// A car's wheel arches stand where that style's wheels are, as fractions of the body's length
// and height (`car_arches`), so that a scene can fit the body around its wheels.
#pragma once

#include <array>
#include <optional>

#include "platform/packages/mesh_kind.h"
#include "platform/render/mesh_builder.h"

namespace velmaro::render {

// One arch in the body's unit cube: an ellipse centred on the body's bottom edge (y = -0.5),
// `half_length` along z and `height` up.
struct WheelArch {
  float z = 0.0f;
  float half_length = 0.0f;
  float height = 0.0f;
};

// The front and the rear arch of a car body's style; none for the other kinds.
std::optional<std::array<WheelArch, 2>> car_arches(MeshKind kind);

// The vehicle part's unit mesh; empty for a kind that is not a vehicle part.
MeshData build_vehicle_part(MeshKind kind);

}  // namespace velmaro::render
