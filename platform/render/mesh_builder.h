// Triangle meshes of the primitives and the vehicles' parts, each filling the unit cube centred on
// the origin (a renderer's size scales them): positions, normals and texture coordinates.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
#include "platform/packages/mesh_kind.h"

namespace velmaro::render {

struct Vertex {
  vec3 position;
  vec3 normal;
  vec2 uv;
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;  // counter-clockwise triangles seen from outside
};

// The primitive's or the vehicle part's unit mesh; none, humanoid and horse have none (figures
// are made of primitives) and give an empty mesh.
MeshData build_primitive(MeshKind kind);

// Every kind that has a unit mesh of its own, as a renderer uploads them.
std::vector<MeshKind> meshed_kinds();

}  // namespace velmaro::render
