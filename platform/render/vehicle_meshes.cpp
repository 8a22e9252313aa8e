#include "platform/render/vehicle_meshes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace velmaro::render {
namespace {

constexpr int kArchSegments = 8;

// A polygon, flat, wound so that it faces `outward`; a fan from its first corner.
void add_face(MeshData& mesh, std::vector<vec3> corners, vec3 outward) {
  vec3 normal = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
  for (std::size_t i = 3; glm::length(normal) < 1e-9f && i < corners.size(); ++i)
    normal = glm::cross(corners[1] - corners[0], corners[i] - corners[0]);
  if (glm::length(normal) < 1e-9f) return;  // no area
  if (glm::dot(normal, outward) < 0.0f) {
    std::reverse(corners.begin(), corners.end());
    normal = -normal;
  }
  normal = glm::normalize(normal);
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  for (const vec3& c : corners) mesh.vertices.push_back({c, normal, {c.z + 0.5f, c.y + 0.5f}});
  for (std::uint32_t i = 1; i + 1 < corners.size(); ++i)
    mesh.indices.insert(mesh.indices.end(), {base, base + i, base + i + 1});
}

// A side view swept across the width: at each `z`, the body runs from `bottom` to `top`, with
// its upper edges bevelled (`bevel` in from the sides, `drop` down from the top). Slices go
// from the rear to the front; two at one z make a vertical step.
struct Slice {
  float z, bottom, top;
};
struct Sweep {
  std::vector<Slice> slices;
  float half_width = 0.5f;
  float bevel = 0.06f;
  float drop = 0.12f;
};

void add_sweep(MeshData& mesh, const Sweep& sweep) {
  const float w = sweep.half_width, inner = sweep.half_width - sweep.bevel;
  const auto shoulder = [&](const Slice& s) { return std::max(s.bottom, s.top - sweep.drop); };
  const auto section = [&](const Slice& s) {
    const float z = s.z, b = s.bottom, t = s.top, h = shoulder(s);
    return std::vector<vec3>{{-w, b, z},    {w, b, z},      {w, h, z},
                             {inner, t, z}, {-inner, t, z}, {-w, h, z}};
  };
  for (std::size_t i = 0; i + 1 < sweep.slices.size(); ++i) {
    const Slice& a = sweep.slices[i];
    const Slice& b = sweep.slices[i + 1];
    const auto ra = section(a), rb = section(b);
    const float dz = b.z - a.z;
    // Ring edges in order: bottom, right side, right bevel, top, left bevel, left side.
    const vec3 outward[6] = {{0, -dz, b.bottom - a.bottom}, {1, 0, 0},  {1, 1, 0},
                             {0, dz, a.top - b.top},        {-1, 1, 0}, {-1, 0, 0}};
    for (int e = 0; e < 6; ++e) {
      const int f = (e + 1) % 6;
      vec3 hint = outward[e];
      if (e == 0 && glm::length(hint) < 1e-6f) hint = {0, -1, 0};
      add_face(mesh, {ra[e], ra[f], rb[f], rb[e]}, hint);
    }
  }
  add_face(mesh, section(sweep.slices.front()), {0, 0, -1});
  add_face(mesh, section(sweep.slices.back()), {0, 0, 1});
}

float along(float from, float to, float t) {
  return from + (to - from) * t;
}

// The body's top line through (z, y) points from the rear to the front, with its bottom at
// -0.5 but for the arches cut into it and the ends tucked up to `nose` and `tail`.
Sweep car_sweep(const std::vector<vec2>& top_line, const std::array<WheelArch, 2>& arches,
                float nose, float tail) {
  std::vector<float> zs{-0.44f, 0.44f};
  for (const vec2& p : top_line) zs.push_back(p.x);
  for (const WheelArch& arch : arches)
    for (int i = 0; i <= kArchSegments; ++i)
      zs.push_back(arch.z - arch.half_length + 2.0f * arch.half_length * i / kArchSegments);
  std::sort(zs.begin(), zs.end());
  zs.erase(std::unique(zs.begin(), zs.end(), [](float a, float b) { return b - a < 1e-4f; }),
           zs.end());
  const auto top_at = [&](float z) {
    for (std::size_t i = 0; i + 1 < top_line.size(); ++i)
      if (z <= top_line[i + 1].x)
        return along(top_line[i].y, top_line[i + 1].y,
                     (z - top_line[i].x) / std::max(1e-6f, top_line[i + 1].x - top_line[i].x));
    return top_line.back().y;
  };
  const auto bottom_at = [&](float z) {
    float bottom = -0.5f;
    if (z > 0.44f) bottom = along(-0.5f, nose, (z - 0.44f) / 0.06f);
    if (z < -0.44f) bottom = along(-0.5f, tail, (-0.44f - z) / 0.06f);
    for (const WheelArch& arch : arches) {
      const float u = (z - arch.z) / arch.half_length;
      if (std::abs(u) < 1.0f) bottom = std::max(bottom, -0.5f + arch.height * std::sqrt(1 - u * u));
    }
    return bottom;
  };
  Sweep sweep;
  for (const float z : zs) sweep.slices.push_back({z, bottom_at(z), top_at(z)});
  return sweep;
}

constexpr std::array<WheelArch, 2> kSedanArches{{{0.311f, 0.094f, 0.47f}, {-0.3f, 0.094f, 0.47f}}};
constexpr std::array<WheelArch, 2> kCoupeArches{{{0.33f, 0.096f, 0.49f}, {-0.307f, 0.096f, 0.49f}}};
constexpr std::array<WheelArch, 2> kRoadsterArches{
    {{0.318f, 0.093f, 0.5f}, {-0.295f, 0.093f, 0.5f}}};
constexpr std::array<WheelArch, 2> kVanArches{{{0.34f, 0.088f, 0.19f}, {-0.3f, 0.088f, 0.19f}}};

MeshData sedan() {
  MeshData mesh;
  add_sweep(mesh, car_sweep({{-0.5f, 0.1f},
                             {-0.485f, 0.36f},
                             {-0.45f, 0.47f},
                             {-0.4f, 0.5f},
                             {0.2f, 0.5f},
                             {0.42f, 0.4f},
                             {0.47f, 0.32f},
                             {0.5f, 0.05f}},
                            kSedanArches, -0.3f, -0.3f));
  return mesh;
}

MeshData coupe() {
  MeshData mesh;
  add_sweep(mesh, car_sweep({{-0.5f, 0.05f},
                             {-0.48f, 0.3f},
                             {-0.42f, 0.42f},
                             {-0.3f, 0.5f},
                             {0.08f, 0.5f},
                             {0.44f, 0.3f},
                             {0.485f, 0.18f},
                             {0.5f, -0.05f}},
                            kCoupeArches, -0.25f, -0.28f));
  return mesh;
}

// The cockpit between the windscreen and the rear deck sits lower than the doors' line.
MeshData roadster() {
  MeshData mesh;
  Sweep sweep = car_sweep({{-0.5f, 0.0f},
                           {-0.47f, 0.32f},
                           {-0.4f, 0.46f},
                           {-0.31f, 0.5f},
                           {-0.3f, 0.22f},
                           {0.05f, 0.22f},
                           {0.06f, 0.5f},
                           {0.42f, 0.36f},
                           {0.48f, 0.22f},
                           {0.5f, -0.05f}},
                          kRoadsterArches, -0.25f, -0.25f);
  add_sweep(mesh, sweep);
  return mesh;
}

// Tall and square behind a short nose; the windscreen is drawn in glass over the slope.
MeshData van() {
  MeshData mesh;
  add_sweep(mesh, car_sweep({{-0.5f, 0.46f},
                             {-0.48f, 0.5f},
                             {0.24f, 0.5f},
                             {0.36f, 0.0f},
                             {0.46f, -0.1f},
                             {0.5f, -0.2f}},
                            kVanArches, -0.35f, -0.4f));
  return mesh;
}

// Glass from the body's top (y = -0.5, the whole unit square) narrowing to a flat roof that
// spans `roof_rear` to `roof_front` and is `tumble` in from each side.
MeshData cabin(float roof_rear, float roof_front, float tumble) {
  MeshData mesh;
  const float t = 0.5f - tumble;
  const vec3 b[4] = {
      {-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f}};
  const vec3 r[4] = {
      {-t, 0.5f, roof_rear}, {t, 0.5f, roof_rear}, {t, 0.5f, roof_front}, {-t, 0.5f, roof_front}};
  const vec3 centre(0.0f, 0.0f, (roof_rear + roof_front) * 0.25f);
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    const vec3 middle = (b[i] + b[j] + r[i] + r[j]) * 0.25f;
    add_face(mesh, {b[i], b[j], r[j], r[i]}, middle - centre);
  }
  add_face(mesh, {r[0], r[1], r[2], r[3]}, {0, 1, 0});
  add_face(mesh, {b[0], b[1], b[2], b[3]}, {0, -1, 0});
  return mesh;
}

// A square beam from `a` to `b`, `thickness` across.
void add_beam(MeshData& mesh, vec3 a, vec3 b, float thickness) {
  const vec3 axis = glm::normalize(b - a);
  const vec3 helper = std::abs(axis.y) < 0.9f ? vec3(0, 1, 0) : vec3(1, 0, 0);
  const vec3 u = glm::normalize(glm::cross(axis, helper)) * (thickness * 0.5f);
  const vec3 v = glm::normalize(glm::cross(axis, u)) * (thickness * 0.5f);
  const vec3 ring[4] = {u + v, u - v, -u - v, -u + v};
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    add_face(mesh, {a + ring[i], a + ring[j], b + ring[j], b + ring[i]}, ring[i] + ring[j]);
  }
  add_face(mesh, {a + ring[0], a + ring[1], a + ring[2], a + ring[3]}, -axis);
  add_face(mesh, {b + ring[0], b + ring[1], b + ring[2], b + ring[3]}, axis);
}

void add_block(MeshData& mesh, vec3 centre, vec3 size) {
  add_beam(mesh, centre - vec3(0, size.y * 0.5f, 0), centre + vec3(0, size.y * 0.5f, 0), 1.0f);
  // The unit beam's cross-section scaled to the block's: x and z.
  const std::size_t first = mesh.vertices.size() - 24;
  for (std::size_t i = first; i < mesh.vertices.size(); ++i) {
    Vertex& vertex = mesh.vertices[i];
    vertex.position.x = centre.x + (vertex.position.x - centre.x) * size.x;
    vertex.position.z = centre.z + (vertex.position.z - centre.z) * size.z;
  }
}

// Built in metres about a vehicle of `extent`, then scaled into the unit cube.
void into_unit_cube(MeshData& mesh, vec3 extent) {
  for (Vertex& vertex : mesh.vertices) {
    vertex.position /= extent;
    vertex.normal = glm::normalize(vertex.normal * extent);
    vertex.position = glm::clamp(vertex.position, vec3(-0.5f), vec3(0.5f));
  }
}

// The frame of a bike 0.8 x 1.2 x 2 m, its wheels' axles 0.7 m before and behind the middle
// and 0.62 m below it: forks from the steering head to the front axle, the backbone under the
// tank, the cradle round the engine, the swinging arm to the rear axle, its shocks and the
// exhaust. The tank, the seat and the bars are drawn on their own.
MeshData motorbike() {
  const vec3 extent(0.8f, 1.2f, 2.0f);
  MeshData mesh;
  for (const float x : {-0.09f, 0.09f}) add_beam(mesh, {x, 0.55f, 0.58f}, {x, -0.6f, 0.71f}, 0.06f);
  add_beam(mesh, {-0.13f, 0.5f, 0.59f}, {0.13f, 0.5f, 0.59f}, 0.07f);
  add_beam(mesh, {0.0f, 0.52f, 0.56f}, {0.0f, 0.3f, -0.1f}, 0.09f);
  add_beam(mesh, {0.0f, 0.45f, 0.55f}, {0.0f, -0.42f, 0.28f}, 0.08f);
  add_beam(mesh, {0.0f, -0.42f, 0.28f}, {0.0f, -0.42f, -0.18f}, 0.07f);
  add_beam(mesh, {0.0f, -0.42f, -0.18f}, {0.0f, 0.32f, -0.12f}, 0.07f);
  for (const float x : {-0.1f, 0.1f}) {
    add_beam(mesh, {x, 0.34f, -0.1f}, {x, 0.36f, -0.8f}, 0.05f);
    add_beam(mesh, {x, -0.3f, -0.16f}, {x, -0.6f, -0.7f}, 0.06f);
    add_beam(mesh, {x, -0.5f, -0.52f}, {x, 0.34f, -0.36f}, 0.05f);
  }
  add_block(mesh, {0.0f, -0.17f, 0.06f}, {0.32f, 0.44f, 0.46f});
  add_beam(mesh, {0.16f, -0.36f, 0.2f}, {0.2f, -0.44f, -0.3f}, 0.09f);
  add_beam(mesh, {0.2f, -0.44f, -0.3f}, {0.2f, -0.3f, -0.95f}, 0.1f);
  add_block(mesh, {0.0f, 0.48f, 0.66f}, {0.18f, 0.16f, 0.1f});  // the headlamp
  into_unit_cube(mesh, extent);
  return mesh;
}

// Stretched to fill the unit cube exactly, so that a renderer's size is the part's extent.
void fill_unit_cube(MeshData& mesh) {
  vec3 low(1e9f), high(-1e9f);
  for (const Vertex& vertex : mesh.vertices) {
    low = glm::min(low, vertex.position);
    high = glm::max(high, vertex.position);
  }
  const vec3 extent = high - low;
  for (Vertex& vertex : mesh.vertices) {
    vertex.position = (vertex.position - low) / extent - vec3(0.5f);
    vertex.normal = glm::normalize(vertex.normal * extent);
  }
}

// A teardrop: full and high at the front, narrowing and dropping to the seat.
MeshData motorbike_tank() {
  struct Ring {
    float z, half_width, half_height, middle;
  };
  constexpr Ring kRings[] = {{-0.5f, 0.28f, 0.2f, -0.22f}, {-0.35f, 0.42f, 0.36f, -0.1f},
                             {-0.1f, 0.5f, 0.46f, -0.03f}, {0.25f, 0.48f, 0.5f, 0.0f},
                             {0.45f, 0.38f, 0.45f, 0.0f},  {0.5f, 0.26f, 0.36f, 0.0f}};
  constexpr int kAround = 10;
  MeshData mesh;
  const auto at = [&](const Ring& r, int i) {
    const float a = 2.0f * std::numbers::pi_v<float> * float(i) / kAround;
    // Flattened underneath, where it sits on the frame.
    const float y = std::max(std::sin(a), -0.55f);
    return vec3(std::cos(a) * r.half_width, r.middle + y * r.half_height, r.z);
  };
  for (std::size_t k = 0; k + 1 < std::size(kRings); ++k)
    for (int i = 0; i < kAround; ++i) {
      const vec3 a = at(kRings[k], i), b = at(kRings[k], i + 1);
      const vec3 c = at(kRings[k + 1], i + 1), d = at(kRings[k + 1], i);
      const vec3 middle = (a + b + c + d) * 0.25f;
      add_face(mesh, {a, b, c, d}, middle - vec3(0, kRings[k].middle, middle.z));
    }
  for (const Ring* end : {&kRings[0], &kRings[std::size(kRings) - 1]}) {
    std::vector<vec3> cap;
    for (int i = 0; i < kAround; ++i) cap.push_back(at(*end, i));
    add_face(mesh, cap, {0, 0, end->z});
  }
  fill_unit_cube(mesh);
  return mesh;
}

// A step-through scooter 0.8 x 1.2 x 1.9 m on wheels of 0.22 m, 0.68 m before and behind the
// middle: the rear body over the rear wheel under the seat, the low footboard, the leg shield
// and the guard over the front wheel.
MeshData scooter() {
  const vec3 extent(0.8f, 1.2f, 1.9f);
  MeshData mesh;
  Sweep body;
  body.half_width = 0.22f;
  body.bevel = 0.05f;
  body.drop = 0.06f;
  const float wheel_z = -0.68f, wheel_y = -0.38f, arch = 0.28f;
  for (int i = 0; i <= kArchSegments; ++i) {
    const float z = -0.95f + 0.54f * i / kArchSegments;
    const float u = (z - wheel_z) / arch;
    const float bottom = std::abs(u) < 1 ? wheel_y + arch * std::sqrt(1 - u * u) : wheel_y;
    const float top = z < -0.85f ? along(0.22f, 0.42f, (z + 0.95f) / 0.1f) : 0.44f;
    body.slices.push_back({z, bottom, top});
  }
  for (const Slice s :
       {Slice{-0.38f, -0.45f, 0.44f}, Slice{-0.12f, -0.45f, 0.44f}, Slice{0.0f, -0.45f, -0.3f},
        Slice{0.32f, -0.45f, -0.3f}, Slice{0.4f, -0.45f, 0.42f}, Slice{0.5f, -0.1f, 0.52f}})
    body.slices.push_back(s);
  add_sweep(mesh, body);
  Sweep guard;
  guard.half_width = 0.08f;
  guard.bevel = 0.02f;
  guard.drop = 0.02f;
  for (int i = 0; i <= 4; ++i) {
    const float a = std::numbers::pi_v<float> * (0.15f + 0.6f * float(i) / 4.0f);
    const float z = 0.68f - std::cos(a) * 0.27f, y = wheel_y + std::sin(a) * 0.27f;
    guard.slices.push_back({z, y - 0.03f, y + 0.03f});
  }
  std::sort(guard.slices.begin(), guard.slices.end(),
            [](const Slice& a, const Slice& b) { return a.z < b.z; });
  add_sweep(mesh, guard);
  into_unit_cube(mesh, extent);
  return mesh;
}

}  // namespace

std::optional<std::array<WheelArch, 2>> car_arches(MeshKind kind) {
  switch (kind) {
    case MeshKind::sedan:
      return kSedanArches;
    case MeshKind::coupe:
      return kCoupeArches;
    case MeshKind::roadster:
      return kRoadsterArches;
    case MeshKind::van:
      return kVanArches;
    default:
      return std::nullopt;
  }
}

MeshData build_vehicle_part(MeshKind kind) {
  switch (kind) {
    case MeshKind::sedan:
      return sedan();
    case MeshKind::sedan_cabin:
      return cabin(-0.3f, 0.3f, 0.1f);
    case MeshKind::coupe:
      return coupe();
    case MeshKind::coupe_cabin:
      return cabin(-0.05f, 0.32f, 0.12f);
    case MeshKind::roadster:
      return roadster();
    case MeshKind::van:
      return van();
    case MeshKind::motorbike:
      return motorbike();
    case MeshKind::motorbike_tank:
      return motorbike_tank();
    case MeshKind::scooter:
      return scooter();
    default:
      return {};
  }
}

}  // namespace velmaro::render
