// The vehicles' own meshes: each stays in its unit cube, faces outwards and keeps to a vertex
// budget that lets the City draw many of them.
#include <gtest/gtest.h>

#include "platform/render/mesh_builder.h"
#include "platform/render/vehicle_meshes.h"

namespace velmaro::render {
namespace {

constexpr MeshKind kParts[] = {MeshKind::sedan,       MeshKind::sedan_cabin,    MeshKind::coupe,
                               MeshKind::coupe_cabin, MeshKind::roadster,       MeshKind::van,
                               MeshKind::motorbike,   MeshKind::motorbike_tank, MeshKind::scooter};

// Traffic draws a few dozen cars at once, instanced: a part should cost about what a few
// figures do.
constexpr std::size_t kVertexBudget = 1500;

TEST(VehicleMeshes, EachPartStaysInItsCubeFacesOutwardsAndKeepsToTheBudget) {
  for (const MeshKind kind : kParts) {
    SCOPED_TRACE(std::string(mesh_kind_name(kind)));
    const MeshData mesh = build_primitive(kind);
    ASSERT_FALSE(mesh.indices.empty());
    EXPECT_LE(mesh.vertices.size(), kVertexBudget);
    vec3 low(1e9f), high(-1e9f);
    for (const Vertex& v : mesh.vertices) {
      low = glm::min(low, v.position);
      high = glm::max(high, v.position);
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
    EXPECT_GE(low.x, -0.5f - 1e-5f);
    EXPECT_GE(low.y, -0.5f - 1e-5f);
    EXPECT_GE(low.z, -0.5f - 1e-5f);
    EXPECT_LE(high.x, 0.5f + 1e-5f);
    EXPECT_LE(high.y, 0.5f + 1e-5f);
    EXPECT_LE(high.z, 0.5f + 1e-5f);
    // A car's parts and the tank fill their cube; a bike's frame and a scooter's body stand
    // in the two-wheeler's whole box, its wheels and bars drawn apart.
    if (kind != MeshKind::motorbike && kind != MeshKind::scooter) {
      EXPECT_NEAR(high.x - low.x, 1.0f, 0.02f);
      EXPECT_NEAR(high.y - low.y, 1.0f, 0.02f);
      EXPECT_NEAR(high.z - low.z, 1.0f, 0.02f);
    }
    // Each triangle winds counter-clockwise about its normal, and together they enclose a
    // volume seen from outside.
    float volume = 0.0f;
    int wrong = 0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
      const Vertex& a = mesh.vertices[mesh.indices[i]];
      const Vertex& b = mesh.vertices[mesh.indices[i + 1]];
      const Vertex& c = mesh.vertices[mesh.indices[i + 2]];
      const vec3 turn = glm::cross(b.position - a.position, c.position - a.position);
      if (glm::length(turn) > 1e-9f && glm::dot(turn, a.normal) <= 0.0f) ++wrong;
      volume += glm::dot(a.position, glm::cross(b.position, c.position)) / 6.0f;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(volume, 0.0f);
  }
}

TEST(VehicleMeshes, EveryCarBodyHasTwoArchesAndOnlyCarBodiesHaveThem) {
  for (const MeshKind kind : kParts) {
    const auto arches = car_arches(kind);
    const bool car_body = kind == MeshKind::sedan || kind == MeshKind::coupe ||
                          kind == MeshKind::roadster || kind == MeshKind::van;
    EXPECT_EQ(arches.has_value(), car_body) << mesh_kind_name(kind);
    if (!arches) continue;
    EXPECT_GT((*arches)[0].z, 0.0f) << "the front arch comes first";
    EXPECT_LT((*arches)[1].z, 0.0f);
    // The body's underside rises into each arch: nothing of the body lies under its top.
    const MeshData mesh = build_primitive(kind);
    for (const WheelArch& arch : *arches) {
      for (const Vertex& v : mesh.vertices) {
        if (std::abs(v.position.z - arch.z) < arch.half_length * 0.5f) {
          EXPECT_GT(v.position.y, -0.5f + arch.height * 0.8f) << mesh_kind_name(kind);
        }
      }
    }
  }
  EXPECT_FALSE(car_arches(MeshKind::box));
}

}  // namespace
}  // namespace velmaro::render
