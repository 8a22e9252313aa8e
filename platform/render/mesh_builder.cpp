#include "platform/render/mesh_builder.h"

#include <cmath>
#include <numbers>

#include "platform/render/vehicle_meshes.h"

namespace velmaro::render {
namespace {

constexpr int kSegments = 16;  // around the Y axis
constexpr int kRings = 8;      // pole to pole on a sphere
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

void add_quad(MeshData& mesh, vec3 origin, vec3 u, vec3 v, vec3 normal) {
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  mesh.vertices.push_back({origin, normal, {0, 0}});
  mesh.vertices.push_back({origin + u, normal, {1, 0}});
  mesh.vertices.push_back({origin + u + v, normal, {1, 1}});
  mesh.vertices.push_back({origin + v, normal, {0, 1}});
  mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData box() {
  MeshData mesh;
  const float h = 0.5f;
  add_quad(mesh, {-h, -h, h}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});    // front
  add_quad(mesh, {h, -h, -h}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1});  // back
  add_quad(mesh, {h, -h, h}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0});    // right
  add_quad(mesh, {-h, -h, -h}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0});  // left
  add_quad(mesh, {-h, h, h}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0});    // top
  add_quad(mesh, {-h, -h, -h}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0});  // bottom
  return mesh;
}

// A flat disc at height y facing up or down.
void add_cap(MeshData& mesh, float y, float radius, bool up) {
  const auto centre = static_cast<std::uint32_t>(mesh.vertices.size());
  const vec3 normal(0, up ? 1 : -1, 0);
  mesh.vertices.push_back({{0, y, 0}, normal, {0.5f, 0.5f}});
  for (int i = 0; i <= kSegments; ++i) {
    const float a = kTau * i / kSegments;
    const float x = std::sin(a), z = std::cos(a);
    mesh.vertices.push_back(
        {{x * radius, y, z * radius}, normal, {0.5f + x * 0.5f, 0.5f + z * 0.5f}});
  }
  for (std::uint32_t i = 0; i < kSegments; ++i) {
    if (up)
      mesh.indices.insert(mesh.indices.end(), {centre, centre + 1 + i, centre + 2 + i});
    else
      mesh.indices.insert(mesh.indices.end(), {centre, centre + 2 + i, centre + 1 + i});
  }
}

// A surface of revolution about Y through the profile points (radius, height, normal's
// radial and vertical parts), from the bottom up.
struct ProfilePoint {
  float radius, y, normal_r, normal_y;
};
void add_revolution(MeshData& mesh, const std::vector<ProfilePoint>& profile) {
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  const auto rows = static_cast<std::uint32_t>(profile.size());
  for (std::uint32_t r = 0; r < rows; ++r) {
    const ProfilePoint& p = profile[r];
    for (int i = 0; i <= kSegments; ++i) {
      const float a = kTau * i / kSegments;
      const float x = std::sin(a), z = std::cos(a);
      const vec3 normal = glm::normalize(vec3(x * p.normal_r, p.normal_y, z * p.normal_r));
      mesh.vertices.push_back({{x * p.radius, p.y, z * p.radius},
                               normal,
                               {float(i) / kSegments, float(r) / float(rows - 1)}});
    }
  }
  const std::uint32_t stride = kSegments + 1;
  for (std::uint32_t r = 0; r + 1 < rows; ++r)
    for (std::uint32_t i = 0; i < kSegments; ++i) {
      const std::uint32_t a = base + r * stride + i, b = a + stride;
      mesh.indices.insert(mesh.indices.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
}

MeshData cylinder() {
  MeshData mesh;
  add_revolution(mesh, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}});
  add_cap(mesh, 0.5f, 0.5f, true);
  add_cap(mesh, -0.5f, 0.5f, false);
  return mesh;
}

// The cylinder turned a quarter about z, so that its axis is x.
MeshData wheel() {
  MeshData mesh = cylinder();
  const auto onto_x = [](vec3 v) { return vec3(-v.y, v.x, v.z); };
  for (Vertex& v : mesh.vertices) {
    v.position = onto_x(v.position);
    v.normal = onto_x(v.normal);
  }
  return mesh;
}

MeshData cone() {
  MeshData mesh;
  // The side's normal leans up by the slope: radius 0.5 over height 1.
  add_revolution(mesh, {{0.5f, -0.5f, 1, 0.5f}, {0.0f, 0.5f, 1, 0.5f}});
  add_cap(mesh, -0.5f, 0.5f, false);
  return mesh;
}

// Rings of a sphere of radius 0.5 between two latitudes, centred at height `shift`.
std::vector<ProfilePoint> sphere_rings(float from, float to, int rings, float shift, float squash) {
  std::vector<ProfilePoint> points;
  for (int r = 0; r <= rings; ++r) {
    const float lat = from + (to - from) * r / rings;
    const float c = std::cos(lat), s = std::sin(lat);
    points.push_back({0.5f * c, shift + 0.5f * s * squash, c, s});
  }
  return points;
}

MeshData sphere() {
  MeshData mesh;
  const float half_pi = std::numbers::pi_v<float> / 2;
  add_revolution(mesh, sphere_rings(-half_pi, half_pi, kRings, 0.0f, 1.0f));
  return mesh;
}

// A capsule one unit tall: a cylinder of half a unit between two half-spheres of a quarter
// unit's height, so that a size of (d, h, d) gives roughly a capsule of diameter d.
MeshData capsule() {
  MeshData mesh;
  const float half_pi = std::numbers::pi_v<float> / 2;
  auto points = sphere_rings(-half_pi, 0.0f, kRings / 2, -0.25f, 0.5f);
  auto top = sphere_rings(0.0f, half_pi, kRings / 2, 0.25f, 0.5f);
  points.insert(points.end(), top.begin(), top.end());
  add_revolution(mesh, points);
  return mesh;
}

}  // namespace

MeshData build_primitive(MeshKind kind) {
  switch (kind) {
    case MeshKind::box:
      return box();
    case MeshKind::cylinder:
      return cylinder();
    case MeshKind::sphere:
      return sphere();
    case MeshKind::capsule:
      return capsule();
    case MeshKind::cone:
      return cone();
    case MeshKind::wheel:
      return wheel();
    case MeshKind::plane: {
      MeshData mesh;
      add_quad(mesh, {-0.5f, 0, 0.5f}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0});
      return mesh;
    }
    case MeshKind::quad: {
      MeshData mesh;
      add_quad(mesh, {-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
      return mesh;
    }
    case MeshKind::none:
    case MeshKind::humanoid:
    case MeshKind::horse:
      break;
    default:
      return build_vehicle_part(kind);
  }
  return {};
}

std::vector<MeshKind> meshed_kinds() {
  return {MeshKind::box,      MeshKind::cylinder,    MeshKind::sphere,    MeshKind::capsule,
          MeshKind::cone,     MeshKind::plane,       MeshKind::quad,      MeshKind::wheel,
          MeshKind::sedan,    MeshKind::sedan_cabin, MeshKind::coupe,     MeshKind::coupe_cabin,
          MeshKind::roadster, MeshKind::van,         MeshKind::motorbike, MeshKind::motorbike_tank,
          MeshKind::scooter};
}

}  // namespace velmaro::render
