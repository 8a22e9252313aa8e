/*
 * Draws a frame's visible instances with one instanced draw call for each mesh kind present, using
 * a single program. The constructor uploads the static meshes and leaves one vertex array per
 * kind; each draw then groups the instances by kind, packs them into one shared buffer and points
 * the arrays' per-instance attributes at that group's part of it. Three things have to agree: the
 * attribute locations in the vertex shader, the Instance layout and the pointers set while
 * drawing. A GL context must be current from construction through destruction.
 */
#include "bench/render/minimal_path.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/mesh_builder.h"

namespace velmaro::bench {
namespace {

// Light per vertex as the renderer's untextured surfaces have it; fog per pixel.
const char* const kVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec3 a_color;
layout(location = 8) in vec3 a_emissive;
uniform mat4 u_view_projection;
uniform bool u_two_sided;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;
uniform vec3 u_sky_ambient;
uniform vec3 u_ground_ambient;
uniform vec3 u_camera;
uniform vec3 u_view_forward;
uniform float u_fog_start;
uniform float u_fog_end;
out vec3 v_lit;
out float v_fog;
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec4 world = model * vec4(a_position, 1.0);
  vec3 scale2 = vec3(dot(a_model0.xyz, a_model0.xyz), dot(a_model1.xyz, a_model1.xyz),
                     dot(a_model2.xyz, a_model2.xyz));
  vec3 n = normalize(mat3(model) * (a_normal / max(scale2, vec3(1e-8))));
  float facing = dot(n, -u_sun_direction);
  float sun = u_two_sided ? abs(facing) : max(facing, 0.0);
  vec3 light = mix(u_ground_ambient, u_sky_ambient, n.y * 0.5 + 0.5) + u_sun_color * sun;
  v_lit = a_color * (light + a_emissive) + a_emissive * 0.2;
  v_fog = (dot(world.xyz - u_camera, u_view_forward) - u_fog_start) / (u_fog_end - u_fog_start);
  gl_Position = u_view_projection * world;
}
)";

// Fog is clamped here rather than per vertex because interpolating clamped values would shift it:
// between vertices at -1 and 1 the middle is 0, no fog, while clamping first would give 0.5.
const char* const kFragment = R"(#version 300 es
precision mediump float;
in vec3 v_lit;
in float v_fog;
uniform vec3 u_fog_color;
out vec4 o_color;
void main() { o_color = vec4(mix(v_lit, u_fog_color, clamp(v_fog, 0.0, 1.0)), 1.0); }
)";

// One element of the instance buffer: 22 packed floats, 88 bytes, with color at byte 64 and
// emissive at 76. The shader reads it at locations 3 to 8, so a new field needs a location and a
// pointer too.
struct Instance {
  float model[16];
  float color[3];
  float emissive[3];
};

}  // namespace

MinimalPath::MinimalPath(render::RenderSettings settings)
    : settings_(std::move(settings)), program_("minimal", kVertex, kFragment) {
  glGenBuffers(1, &instance_buffer_);
  for (MeshKind kind : render::meshed_kinds()) {
    const render::MeshData data = render::build_primitive(kind);
    Mesh mesh;
    glGenVertexArrays(1, &mesh.vao);
    glBindVertexArray(mesh.vao);
    glGenBuffers(1, &mesh.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(render::Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(render::Vertex),
                          reinterpret_cast<void*>(offsetof(render::Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(render::Vertex),
                          reinterpret_cast<void*>(offsetof(render::Vertex, normal)));
    glGenBuffers(1, &mesh.indices);
    // The element buffer binding is stored in the vertex array, so this must happen while mesh.vao
    // is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    mesh.index_count = GLsizei(data.indices.size());
    // Divisor 1 advances these attributes once per instance instead of once per vertex. Their
    // pointers are left to draw(), since the offsets depend on where each group starts that frame.
    for (GLuint a = 3; a <= 8; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    meshes_[kind] = mesh;
  }
  // Unbound so that a later element buffer binding cannot replace the last mesh's.
  glBindVertexArray(0);
}

MinimalPath::~MinimalPath() {
  for (auto& [kind, mesh] : meshes_) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vertices);
    glDeleteBuffers(1, &mesh.indices);
  }
  glDeleteBuffers(1, &instance_buffer_);
}

int MinimalPath::draw(const render::WorldRenderer::VisibleGeometry& geometry, int width,
                      int height) {
  glViewport(0, 0, width, height);
  // glClear obeys the depth mask, so with depth writes left off the old depth values would
  // survive.
  glDepthMask(GL_TRUE);
  const vec3 horizon = settings_.sky_horizon;
  glClearColor(horizon.r, horizon.g, horizon.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!geometry.has_camera) return 0;

  // Each mesh's instances together, near to far.
  std::map<MeshKind, std::vector<const render::WorldRenderer::VisibleInstance*>> by_mesh;
  for (const auto& instance : geometry.instances) by_mesh[instance.mesh].push_back(&instance);
  std::vector<Instance> all;
  std::vector<std::pair<MeshKind, std::size_t>> firsts;
  for (auto& [kind, list] : by_mesh) {
    // Near surfaces go first so the depth test can reject hidden pixels before shading. The order
    // holds only within a kind; equal distances keep their incoming order.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto* a, const auto* b) { return a->nearness < b->nearness; });
    // Records where the group starts in the shared buffer. Groups of 3 and 2 instances start at 0
    // and 3, and the draw loop recovers the counts as 3 - 0 and 5 - 3.
    firsts.emplace_back(kind, all.size());
    for (const auto* instance : list) {
      Instance made;
      std::memcpy(made.model, glm::value_ptr(instance->model), sizeof(made.model));
      std::memcpy(made.color, glm::value_ptr(instance->color), sizeof(made.color));
      std::memcpy(made.emissive, glm::value_ptr(instance->emissive), sizeof(made.emissive));
      all.push_back(made);
    }
  }
  if (all.empty()) return 0;
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(all.size() * sizeof(Instance)), all.data(),
               GL_STREAM_DRAW);

  program_.use();
  const float fog_start = geometry.far_clip * settings_.fog_start;
  glUniformMatrix4fv(program_.uniform("u_view_projection"), 1, GL_FALSE,
                     glm::value_ptr(geometry.view_projection));
  glUniform3fv(program_.uniform("u_camera"), 1, glm::value_ptr(geometry.eye));
  glUniform3fv(program_.uniform("u_view_forward"), 1, glm::value_ptr(geometry.forward));
  glUniform3fv(program_.uniform("u_sun_direction"), 1, glm::value_ptr(settings_.sun_direction));
  glUniform3fv(program_.uniform("u_sun_color"), 1, glm::value_ptr(settings_.sun_color));
  glUniform3fv(program_.uniform("u_sky_ambient"), 1, glm::value_ptr(settings_.sky_ambient));
  glUniform3fv(program_.uniform("u_ground_ambient"), 1, glm::value_ptr(settings_.ground_ambient));
  glUniform3fv(program_.uniform("u_fog_color"), 1, glm::value_ptr(settings_.sky_horizon));
  glUniform1f(program_.uniform("u_fog_start"), fog_start);
  // The vertex shader divides by end minus start, so the end is kept above the start: a far clip
  // of 500 with a fog_start setting of 1 gives 500 and 500.001.
  glUniform1f(program_.uniform("u_fog_end"), std::max(geometry.far_clip, fog_start + 1e-3f));
  const GLint two_sided = program_.uniform("u_two_sided");
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);
  int draws = 0;
  for (std::size_t i = 0; i < firsts.size(); ++i) {
    const auto [kind, first] = firsts[i];
    const std::size_t count = (i + 1 < firsts.size() ? firsts[i + 1].second : all.size()) - first;
    // Planes and quads show both sides: culling is off, and the shader takes the absolute sun
    // angle, so a facing of -0.6 lights as 0.6.
    const bool flat = kind == MeshKind::plane || kind == MeshKind::quad;
    if (flat)
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);
    glUniform1i(two_sided, flat ? 1 : 0);
    // Throws if an instance's kind was not among meshed_kinds() at construction.
    const Mesh& mesh = meshes_.at(kind);
    glBindVertexArray(mesh.vao);
    // The group's start goes into the pointers because OpenGL ES 3.0 instanced draws have no base
    // instance. A group starting at instance 3 has base 264. The pointers capture
    // instance_buffer_, still bound from the upload, as binding a vertex array leaves
    // GL_ARRAY_BUFFER alone.
    const std::size_t base = first * sizeof(Instance);
    for (GLuint column = 0; column < 4; ++column)
      glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(base + column * 16));
    glVertexAttribPointer(7, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, color)));
    glVertexAttribPointer(8, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, emissive)));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_INT, nullptr,
                            GLsizei(count));
    ++draws;
  }
  // Puts culling, depth test and winding back to GL's defaults for whatever draws next; the depth
  // function stays GL_LEQUAL.
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  return draws;
}

}  // namespace velmaro::bench
