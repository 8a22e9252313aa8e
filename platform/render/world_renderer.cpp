/*
 * Draws a world's 3D view through OpenGL ES, and can also hand out the visible geometry as plain
 * data. Both `draw` and `visible_geometry` start from `collect`, which reads the main camera,
 * tests each renderer against its frustum and fills a `Frame` with instances batched by mesh and
 * material, plus particle sprites. `draw_world` then spends that frame in a fixed order: surfaces,
 * sky, sprites. The lasting GL objects live in one `Gpu` made by the constructor, so a GL context
 * must be current then, while drawing and at destruction. With `naive_` set, culling, merging,
 * sorting and the depth pass are skipped and each instance gets its own draw call.
 */
#include "platform/render/world_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/camera.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/packages/animator.h"
#include "platform/packages/particle_system.h"
#include "platform/packages/renderer.h"
#include "platform/render/figure.h"
#include "platform/render/gl_program.h"
#include "platform/render/gles.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/particles.h"
#include "platform/render/scaled_framebuffer.h"
#include "platform/render/shaders.h"
#include "platform/render/sky_geometry.h"
#include "platform/render/texture_atlas.h"
#include "platform/services/settings.h"

namespace velmaro::render {
namespace {

using glm::mat4;
using glm::vec4;

// Untextured instances carry their material's colours, so that one draw takes every untextured
// material of a mesh; textured ones take theirs from the batch's uniforms.
struct Instance {
  // Column by column, as glm stores it: `draw_batch` feeds the four columns to attributes 3 to 6,
  // then `offset`, `color` and `emissive` to 7, 8 and 9.
  float model[16];
  float offset[2];
  float color[3];
  float emissive[3];
};
// 16 + 2 + 3 + 3 floats of 4 bytes make 96, so there is no padding. This size is the stride of the
// instance attributes; a new field needs its own attribute in `Gpu` and in `draw_batch`.
static_assert(sizeof(Instance) == 96);

// Every untextured material of a mesh in one batch.
constexpr int kUntextured = -1;

// `instances` and `nearness` run in parallel: entry i of one belongs to entry i of the other.
// `Frame::add` appends to both, and `draw_surfaces` sorts indices instead of either list, so that
// the pairing holds.
struct Batch {
  MeshKind mesh;
  int material;  // kUntextured: the instances' own colours
  std::vector<Instance> instances;
  std::vector<float> nearness;  // each instance's nearest distance to the eye
};

// World matrix of an object: its parents' transforms, then its own translation, rotation and
// scale.
mat4 world_matrix(const Object& object) {
  mat4 m(1.0f);
  // Walks from the object up to its root, multiplying each parent on the left: for a child C under
  // P the result is P * C, so a point goes through the child's transform first.
  for (const Object* o = &object; o; o = o->parent()) {
    const mat4 local = glm::translate(mat4(1.0f), o->local_position()) *
                       glm::mat4_cast(o->local_rotation()) *
                       glm::scale(mat4(1.0f), o->local_scale());
    m = local * m;
  }
  return m;
}

struct Frustum {
  std::array<vec4, 6> planes;
  // Takes the six planes from the rows of the view-projection matrix. A point is inside when -w <=
  // x <= w in clip space, and the same for y and z; -w <= x is row3 + row0 >= 0, and x <= w is
  // row3 - row0 >= 0. glm indexes by column first, hence `vp[column][row]`.
  explicit Frustum(const mat4& vp) {
    const vec4 row0(vp[0][0], vp[1][0], vp[2][0], vp[3][0]);
    const vec4 row1(vp[0][1], vp[1][1], vp[2][1], vp[3][1]);
    const vec4 row2(vp[0][2], vp[1][2], vp[2][2], vp[3][2]);
    const vec4 row3(vp[0][3], vp[1][3], vp[2][3], vp[3][3]);
    planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    // With a normal of length one, a plane's value at a point is its distance in world units,
    // positive on the inner side.
    for (vec4& p : planes) p /= glm::length(vec3(p));
  }
  // Whether the unit cube under `model` may be in view: whether the box reaches inside every
  // plane, measured along each plane's normal. Tighter than a bounding sphere for the long
  // thin boxes of roads and kerbs.
  bool sees(const mat4& model) const {
    // `reach` is how far the box extends along the normal from its centre. A box 1 by 1 by 20
    // along z, against a plane facing x, reaches 0.5, where a bounding sphere would reach about
    // 10. The answer may be true for a box just outside a corner of the view, but a box that shows
    // is not dropped, as long as its mesh stays within the unit cube.
    const vec3 centre(model[3]);
    const vec3 x(model[0]), y(model[1]), z(model[2]);
    for (const vec4& p : planes) {
      const vec3 n(p);
      const float reach =
          0.5f * (std::abs(glm::dot(n, x)) + std::abs(glm::dot(n, y)) + std::abs(glm::dot(n, z)));
      if (glm::dot(n, centre) + p.w < -reach) return false;
    }
    return true;
  }
};

// A pickup's turn and bob. Each place starts at its own point of the cycle, and the parts of
// one pickup, standing at one place, move together.
mat4 hover_motion(const Renderer& renderer, vec3 at, float now) {
  // Height is left out of the phase, so parts stacked at one x and z share it. At x = 10, z = 0
  // the phase is 3.7 radians, which also starts the turn at about 211 degrees.
  const float phase = std::fmod(std::abs(at.x * 0.37f + at.z * 0.61f), 6.2832f);
  const float lift = renderer.bob * std::sin(now * 2.2f + phase);
  // Wrapped to one turn, which leaves the rotation the same and keeps the angle small however long
  // the game runs.
  const float turn = std::fmod(renderer.spin * now + phase * 57.0f, 360.0f);
  return glm::rotate(glm::translate(mat4(1.0f), vec3(0.0f, lift, 0.0f)), glm::radians(turn),
                     vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace

// Owns the GL names that live as long as the renderer: programs, one vertex array and two buffers
// for each meshed kind, the sky, the skyline, the texture array and the sprite quad. The programs
// are member initialisers, so they are built before the constructor's body runs.
struct WorldRenderer::Gpu {
  struct Mesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei index_count = 0;
  };
  // The uniforms a batch sets, looked up once.
  struct SurfaceProgram {
    GlProgram program;
    // Must stay declared after `program`: members are initialised in declaration order, and each
    // location is asked of that program.
    GLint color, emissive, layer, scale, offset, metres, two_sided;
    SurfaceProgram(const char* name, bool textured)
        : program(name, shaders::surface_source(shaders::kSurfaceVertex, textured).c_str(),
                  shaders::surface_source(shaders::kSurfaceFragment, textured).c_str()),
          color(program.uniform("u_color")),
          emissive(program.uniform("u_emissive")),
          layer(program.uniform("u_layer")),
          scale(program.uniform("u_texture_scale")),
          offset(program.uniform("u_texture_offset")),
          metres(program.uniform("u_texture_metres")),
          two_sided(program.uniform("u_two_sided")) {}
  };
  SurfaceProgram textured{"surface", true};
  SurfaceProgram flat{"flat surface", false};
  GlProgram depth{"depth", shaders::kDepthVertex, shaders::kDepthFragment};
  GlProgram sky{"sky", shaders::kSkyVertex, shaders::kSkyFragment};
  GlProgram skyline{"skyline", shaders::kSkylineVertex, shaders::kSkylineFragment};
  GlProgram sprite{"sprite", shaders::kSpriteVertex, shaders::kSpriteFragment};
  // Holds just the kinds from `meshed_kinds`; `draw_batch` looks up with `at`, which throws for
  // another kind. Figures reach it as the meshes of their parts.
  std::map<MeshKind, Mesh> meshes;
  GLuint instance_buffer = 0;
  GLuint sky_vao = 0, sky_dome = 0;
  GLsizei sky_vertices = 0;
  GLuint skyline_vao = 0, skyline_directions = 0;
  GLsizei skyline_vertices = 0;
  GLuint textures = 0;
  // While bound to a texture unit, a sampler object overrides the filter and wrap settings of the
  // texture there, so one texture array serves both kinds of filtering.
  GLuint nearest_sampler = 0;
  GLuint sprite_vao = 0, sprite_corners = 0, sprite_buffer = 0;

  Gpu() {
    glGenBuffers(1, &instance_buffer);
    for (MeshKind kind : meshed_kinds()) {
      const MeshData data = build_primitive(kind);
      Mesh mesh;
      glGenVertexArrays(1, &mesh.vao);
      glBindVertexArray(mesh.vao);
      glGenBuffers(1, &mesh.vertices);
      glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(Vertex)),
                   data.vertices.data(), GL_STATIC_DRAW);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                            reinterpret_cast<void*>(offsetof(Vertex, position)));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                            reinterpret_cast<void*>(offsetof(Vertex, normal)));
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                            reinterpret_cast<void*>(offsetof(Vertex, uv)));
      glGenBuffers(1, &mesh.indices);
      // The index buffer's binding is recorded in the bound vertex array, so this has to happen
      // while `mesh.vao` is bound.
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(std::uint32_t)),
                   data.indices.data(), GL_STATIC_DRAW);
      mesh.index_count = GLsizei(data.indices.size());
      // Attributes 3 to 9 are the seven instance attributes, stepping once an instance. Being
      // enabled and the divisor are kept in the vertex array, so they are set once; the pointers
      // depend on where a batch starts in the shared buffer, and `draw_batch` sets them before
      // each draw.
      for (GLuint a = 3; a <= 9; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
      }
      meshes[kind] = mesh;
    }
    glGenVertexArrays(1, &sky_vao);
    glBindVertexArray(sky_vao);
    const std::vector<vec3> dome = sky_dome_triangles();
    sky_vertices = GLsizei(dome.size());
    glGenBuffers(1, &sky_dome);
    glBindBuffer(GL_ARRAY_BUFFER, sky_dome);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(dome.size() * sizeof(vec3)), dome.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // A stride of 0 means tightly packed, which fits a plain list of `vec3`.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);

    glGenVertexArrays(1, &skyline_vao);
    glBindVertexArray(skyline_vao);
    const std::vector<vec3> skyline = skyline_triangles();
    skyline_vertices = GLsizei(skyline.size());
    glGenBuffers(1, &skyline_directions);
    glBindBuffer(GL_ARRAY_BUFFER, skyline_directions);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(skyline.size() * sizeof(vec3)), skyline.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);

    glGenTextures(1, &textures);
    glBindTexture(GL_TEXTURE_2D_ARRAY, textures);
    // Reserves every layer without content; the loop below fills them one at a time.
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kTextureSize, kTextureSize, kTextureLayers, 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // A texture kind's number is its layer: `draw_surfaces` sends the same number as `u_layer`.
    // Kinds must therefore run from 0 without gaps up to `kTextureLayers`.
    for (int kind = 0; kind < kTextureLayers; ++kind) {
      const auto texels = make_texture(TextureKind(kind));
      glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, kind, kTextureSize, kTextureSize, 1, GL_RGBA,
                      GL_UNSIGNED_BYTE, texels.data());
    }
    // Has to follow the uploads, since the smaller levels are computed from the layers' contents
    // at this moment.
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    // What linear materials read through; nearest ones bind nearest_sampler over it.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    glGenSamplers(1, &nearest_sampler);
    glSamplerParameteri(nearest_sampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
    glSamplerParameteri(nearest_sampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(nearest_sampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(nearest_sampler, GL_TEXTURE_WRAP_T, GL_REPEAT);

    glGenVertexArrays(1, &sprite_vao);
    glBindVertexArray(sprite_vao);
    // In triangle strip order: bottom left, bottom right, top left, top right, giving two
    // triangles that share the diagonal.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenBuffers(1, &sprite_corners);
    glBindBuffer(GL_ARRAY_BUFFER, sprite_corners);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &sprite_buffer);
    // `glVertexAttribPointer` records the buffer bound at the call, so attributes 1 and 2 stay
    // tied to `sprite_buffer`, and `draw_sprites` can upload new contents without setting pointers
    // again. Each attribute reads four floats, from `position` and from `color` on.
    glBindBuffer(GL_ARRAY_BUFFER, sprite_buffer);
    for (GLuint a = 1; a <= 2; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
      glVertexAttribPointer(
          a, 4, GL_FLOAT, GL_FALSE, sizeof(Sprite),
          reinterpret_cast<void*>(a == 1 ? offsetof(Sprite, position) : offsetof(Sprite, color)));
    }
    // Unbound so that later buffer calls cannot alter the sprite vertex array by accident.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
  }

  // GL names are plain integers that free nothing by themselves, so each one generated in the
  // constructor needs its delete here.
  ~Gpu() {
    for (auto& [kind, mesh] : meshes) {
      glDeleteVertexArrays(1, &mesh.vao);
      glDeleteBuffers(1, &mesh.vertices);
      glDeleteBuffers(1, &mesh.indices);
    }
    glDeleteBuffers(1, &instance_buffer);
    glDeleteVertexArrays(1, &sky_vao);
    glDeleteBuffers(1, &sky_dome);
    glDeleteVertexArrays(1, &skyline_vao);
    glDeleteBuffers(1, &skyline_directions);
    glDeleteTextures(1, &textures);
    glDeleteSamplers(1, &nearest_sampler);
    glDeleteVertexArrays(1, &sprite_vao);
    glDeleteBuffers(1, &sprite_corners);
    glDeleteBuffers(1, &sprite_buffer);
  }
};

// All that one view needs, gathered by `collect` and dropped when the calling method returns.
// `looks` borrows the renderer's list and must be set before the first `add`.
struct WorldRenderer::Frame {
  bool has_camera = false;
  mat4 view_projection{1.0f};
  mat4 turn_projection{1.0f};  // the view's turn alone, then the projection
  vec3 eye{0.0f}, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
  float far_clip = 1000.0f;
  float time = 0.0f;
  std::map<int, Batch> batches;  // by mesh and material, in a fixed order
  std::vector<Sprite> sprites;
  // Counts renderers, not instances: a figure adds one to `drawn` however many parts it is made
  // of.
  int drawn = 0, culled = 0;
  const std::vector<const MaterialLook*>* looks = nullptr;
  bool merge_untextured = true;  // the naive path keeps a batch a material

  // Files one instance under its batch, making the batch on first use. `material` must be an index
  // from `material_index`, as it is used on `looks` without a check.
  void add(MeshKind mesh, int material, const mat4& model, vec2 offset) {
    const MaterialLook& look = *(*looks)[std::size_t(material)];
    const int batched =
        merge_untextured && look.texture == TextureKind::none ? kUntextured : material;
    // One number for the pair, ordered by mesh and then material. The + 1 gives untextured (-1)
    // the slot 0: mesh 3 untextured is 196608, and mesh 3 with material 5 is 196614. Keys stay
    // distinct as long as there are fewer than 65536 materials.
    Batch& batch = batches[int(mesh) * 65536 + batched + 1];
    batch.mesh = mesh;
    batch.material = batched;
    Instance instance;
    std::memcpy(instance.model, glm::value_ptr(model), sizeof(instance.model));
    instance.offset[0] = offset.x;
    instance.offset[1] = offset.y;
    std::memcpy(instance.color, glm::value_ptr(look.color), sizeof(instance.color));
    std::memcpy(instance.emissive, glm::value_ptr(look.emissive), sizeof(instance.emissive));
    batch.instances.push_back(instance);
    // Half the diagonal of the scaled cube, as a sphere around it. A box of 2 by 1 by 2 has radius
    // 1.5, so with its centre 10 away its nearness is 8.5; an eye inside the sphere gives 0.
    const float radius = 0.5f * std::sqrt(glm::dot(vec3(model[0]), vec3(model[0])) +
                                          glm::dot(vec3(model[1]), vec3(model[1])) +
                                          glm::dot(vec3(model[2]), vec3(model[2])));
    batch.nearness.push_back(std::max(glm::distance(vec3(model[3]), eye) - radius, 0.0f));
  }
};

WorldRenderer::WorldRenderer(MaterialCatalog materials, RenderSettings settings)
    : materials_(std::move(materials)), settings_(std::move(settings)) {
  // A material's index is its place in `material_names_`, and `looks_` is filled in the same
  // order, so one index serves both. The looks are found in the member `materials_`, not in the
  // parameter, which has been moved from.
  material_names_ = materials_.names();
  for (std::size_t i = 0; i < material_names_.size(); ++i) {
    index_of_.emplace(material_names_[i], int(i));
    looks_.push_back(materials_.find(material_names_[i]));
  }
  gpu_ = std::make_unique<Gpu>();
}

// Defaulted here, where `Gpu` is a complete type, as its `unique_ptr` needs for the delete.
WorldRenderer::~WorldRenderer() = default;

std::unique_ptr<WorldRenderer> WorldRenderer::from_settings(const Settings& settings) {
  return std::make_unique<WorldRenderer>(
      MaterialCatalog::read(settings.file("materials"), "config/materials.json"),
      read_render_settings(settings.file("render"), "config/render.json"));
}

// The set of reported names keeps a missing material from filling the log on each frame. The
// fallback needs a material named Default in the catalogue; without it `at` throws.
int WorldRenderer::material_index(const std::string& name) {
  if (auto it = index_of_.find(name); it != index_of_.end()) return it->second;
  if (reported_unknown_.insert(name).second)
    log_error("render: material \"" + name +
              "\" is not in config/materials.json; drawn as Default");
  return index_of_.at("Default");
}

// Turns the world into a `Frame` for both drawing and `visible_geometry`. Without a main camera it
// returns early, with `has_camera` false and no batches or sprites, and the callers must cope with
// that.
void WorldRenderer::collect(const World& world, float aspect, Frame& frame) {
  const Camera* camera = world.main_camera();
  frame.time = static_cast<float>(world.time().now());
  frame.looks = &looks_;
  frame.merge_untextured = !naive_;
  if (!camera) return;
  const Object& eye = camera->object();
  frame.has_camera = true;
  frame.eye = eye.position();
  frame.right = eye.right();
  frame.up = eye.up();
  frame.far_clip = camera->far_clip;
  const vec3 forward = eye.forward();
  frame.forward = forward;
  // Objects turn left-handed (+X to the right of +Z); the view looks down -Z with +X on the
  // right, a mirror, so front faces wind clockwise on screen.
  mat4 view(1.0f);
  // Writes right, up and minus forward as the rows of the rotation, so a point one unit ahead of
  // the eye lands at z = -1. The last column moves the eye to the origin; its z is positive
  // because that row is already negated.
  for (int i = 0; i < 3; ++i) {
    view[i][0] = frame.right[i];
    view[i][1] = frame.up[i];
    view[i][2] = -forward[i];
  }
  view[3] = vec4(-glm::dot(frame.right, frame.eye), -glm::dot(frame.up, frame.eye),
                 glm::dot(forward, frame.eye), 1.0f);
  // Keeps the projection valid whatever the camera holds: near is at least 0.01 and far at least
  // twice near, so near 0.3 with far 0.1 is drawn with far 0.6. Fog and the particle range still
  // use the camera's own `far_clip`.
  const float near_clip = std::max(camera->near_clip, 0.01f);
  const float far_clip = std::max(camera->far_clip, near_clip * 2.0f);
  const mat4 projection =
      glm::perspective(glm::radians(settings_.field_of_view), aspect, near_clip, far_clip);
  frame.view_projection = projection * view;
  // Cutting the view to its 3 by 3 part drops the eye's position, so the sky turns with the camera
  // but never comes nearer.
  frame.turn_projection = projection * mat4(glm::mat3(view));
  const Frustum frustum(frame.view_projection);

  // Looked up once here, since figures share the one skin material.
  const int skin = material_index(settings_.skin_material);
  for (const Object* object : world.objects()) {
    if (!object->active()) continue;
    for (const Renderer* renderer : object->find_all<Renderer>()) {
      if (!renderer->enabled() || renderer->mesh == MeshKind::none) continue;
      mat4 placed = world_matrix(*object);
      // Motions multiply on the right, so they act in the object's own space, before its place in
      // the world. This one is a pure rotation and leaves the position in `placed[3]` alone, from
      // which the hover below takes its phase.
      if (renderer->decorative) placed = placed * prop_motion(*object, frame.time);
      if (renderer->spin != 0.0f || renderer->bob != 0.0f)
        placed = placed * hover_motion(*renderer, vec3(placed[3]), frame.time);
      // Scales the unit mesh to `size`, shifts it to `center`, then places it. With size.y 2 and
      // center.y 1, the mesh's top at 0.5 comes to 2 in the object's space.
      const mat4 fit = placed * glm::translate(mat4(1.0f), renderer->center) *
                       glm::scale(mat4(1.0f), renderer->size);
      if (!naive_ && !frustum.sees(fit)) {
        ++frame.culled;
        continue;
      }
      ++frame.drawn;
      const int material = material_index(renderer->material_name);
      const vec2 offset = renderer->texture_offset();
      // A figure is culled above as one box, and just those that pass are split into parts; other
      // kinds go in as one instance.
      if (renderer->mesh != MeshKind::humanoid && renderer->mesh != MeshKind::horse) {
        frame.add(renderer->mesh, material, fit, offset);
        continue;
      }
      add_figure(*renderer, fit, material, skin, frame);
    }
    for (const ParticleSystem* system : object->find_all<ParticleSystem>()) {
      if (!system->enabled()) continue;
      // Particle systems are tested by distance alone, not against the frustum, so one behind the
      // eye still adds its sprites.
      if (glm::distance(object->position(), frame.eye) > frame.far_clip) continue;
      add_sprites(*system, world.time().now(), settings_.max_particles_per_system, frame.sprites);
    }
  }
}

// The extra rotation for a decorative part, driven by the state its animator is in. The nearest
// animator among the object and its parents decides: if that one is off, has no layers or is in a
// state with no motion, the part stays still and the search goes no further up.
mat4 WorldRenderer::prop_motion(const Object& part, float now) const {
  if (settings_.state_motions.empty()) return mat4(1.0f);
  for (const Object* o = &part; o; o = o->parent()) {
    const Animator* animator = o->find<Animator>();
    if (!animator) continue;
    if (!animator->active_and_enabled() || animator->layer_count() == 0) return mat4(1.0f);
    const auto found = settings_.state_motions.find(animator->current_state(0).name);
    if (found == settings_.state_motions.end()) return mat4(1.0f);
    const StateMotion& motion = found->second;
    float degrees = 0.0f;
    // A state with a speed turns without end on world time. Otherwise the part swings once from
    // the moment the state began and then holds: 90 degrees over 2 seconds stands at 22.5 after
    // half a second. With `seconds` at 0 it takes the full angle at once, which also avoids
    // dividing by zero.
    if (motion.degrees_per_second != 0.0f) {
      degrees = std::fmod(motion.degrees_per_second * now, 360.0f);
    } else {
      const float t = animator->seconds_in_state(0);
      degrees =
          motion.seconds > 0 ? motion.degrees * std::min(t / motion.seconds, 1.0f) : motion.degrees;
    }
    return glm::rotate(mat4(1.0f), glm::radians(degrees), motion.axis);
  }
  return mat4(1.0f);
}

// Poses a humanoid or horse from its animator and adds each body part as an instance of its own,
// so that figures share batches with one another and with other objects.
void WorldRenderer::add_figure(const Renderer& renderer, const mat4& fit, int material, int skin,
                               Frame& frame) {
  const Object& object = renderer.object();
  const Animator* animator = object.find<Animator>();
  FigurePose pose;
  pose.gait = gait_of(animator);
  // Each figure starts its stride at its own point, so that a crowd does not march in step.
  const float start = float(object.id() % 97) * 0.37f;
  // The stride count is wrapped before it becomes radians, to keep the angle small enough for
  // exact sines. 1024 is a whole number of strides, so the wrap does not show. At 1.5 strides a
  // second, 10 seconds give 15 strides, or about 94.2 radians plus `start`.
  pose.cycle =
      std::fmod(frame.time * stride_rate(pose.gait), 1024.0f) * 2.0f * std::numbers::pi_v<float> +
      start;
  if (animator && renderer.mesh == MeshKind::humanoid) {
    // Bones have world positions, while a pose is given in the figure's unit cube; the inverse of
    // `fit` leads from one to the other.
    const mat4 to_figure = glm::inverse(fit);
    auto hand = [&](HumanBone which) -> std::optional<vec3> {
      const Ref<Object> bone = animator->bone(which);
      // A missing or destroyed bone leaves that hand unset, and `humanoid_parts` then poses the
      // arm without a target.
      if (!bone.alive()) return std::nullopt;
      const Object& b = bone.get();
      // The hand's middle lies between the bone and its finger.
      vec3 at = b.position();
      if (!b.children().empty()) at = (at + b.children().front()->position()) * 0.5f;
      return vec3(to_figure * vec4(at, 1.0f));
    };
    pose.left_hand = hand(HumanBone::left_hand);
    pose.right_hand = hand(HumanBone::right_hand);
  }
  const auto parts = renderer.mesh == MeshKind::humanoid ? humanoid_parts(pose) : horse_parts(pose);
  // Picks a part's material: the skin flag goes before `look`, and `own` falls through to the
  // renderer's own material.
  const auto look = [&](const FigurePart& part) {
    if (part.skin) return skin;
    switch (part.look) {
      case FigureLook::hair:
        return material_index(settings_.hair_material);
      case FigureLook::eyes:
        return material_index(settings_.eye_material);
      case FigureLook::trousers:
        return material_index(settings_.trousers_material);
      case FigureLook::own:
        break;
    }
    return material;
  };
  for (const FigurePart& part : parts)
    frame.add(part.mesh, look(part), fit * part.transform, vec2(0.0f));
}

FrameStats WorldRenderer::draw(const World& world, int width, int height, const LevelLook& look) {
  // Also keeps the aspect below from dividing by zero.
  if (width <= 0 || height <= 0) return {};
  const float aspect = float(width) / float(height);
  // At full size without multisampling the picture goes straight to the current framebuffer.
  // Otherwise it is drawn between `begin` and `end` of an offscreen one, made on first need and
  // then kept; a scale above 1 counts as 1.
  if (look.render_scale >= 1.0f && look.msaa <= 1)
    return draw_world(world, width, height, aspect, look.depth_prepass);
  if (!scaled_) scaled_ = std::make_unique<ScaledFramebuffer>();
  const ScaledSize size =
      scaled_->begin(width, height, std::min(look.render_scale, 1.0f), look.msaa);
  // The full size's aspect, so that rounding the scaled sides does not stretch the view.
  const FrameStats stats = draw_world(world, size.width, size.height, aspect, look.depth_prepass);
  // A full-size multisampled picture is copied pixel for pixel.
  scaled_->end(look.render_scale >= 1.0f ? StretchFilter::nearest : look.stretch);
  return stats;
}

// Runs `collect` alone, so it makes no draw calls, and copies the results out, since the frame
// ends with this call. Sprites are left out. Without a camera the list of instances is empty.
WorldRenderer::VisibleGeometry WorldRenderer::visible_geometry(const World& world, int width,
                                                               int height) {
  VisibleGeometry geometry;
  if (width <= 0 || height <= 0) return geometry;
  Frame frame;
  collect(world, float(width) / float(height), frame);
  geometry.has_camera = frame.has_camera;
  geometry.view_projection = frame.view_projection;
  geometry.eye = frame.eye;
  geometry.forward = frame.forward;
  geometry.far_clip = frame.far_clip;
  for (const auto& [key, batch] : frame.batches)
    for (std::size_t i = 0; i < batch.instances.size(); ++i) {
      const Instance& instance = batch.instances[i];
      geometry.instances.push_back({batch.mesh, glm::make_mat4(instance.model),
                                    glm::make_vec3(instance.color),
                                    glm::make_vec3(instance.emissive), batch.nearness[i]});
    }
  return geometry;
}

FrameStats WorldRenderer::draw_world(const World& world, int width, int height, float aspect,
                                     bool depth_prepass) {
  FrameStats stats;
  Frame frame;
  collect(world, aspect, frame);
  // Cleared when there is no camera, so that no matrix from an earlier frame lingers.
  view_projection_ = frame.has_camera ? std::optional(frame.view_projection) : std::nullopt;
  stats.objects_drawn = frame.drawn;
  stats.objects_culled = frame.culled;

  glViewport(0, 0, width, height);
  // Clearing depth obeys the depth mask, so writes must be on before `glClear`.
  glDepthMask(GL_TRUE);
  // The same colour as the fog, so far surfaces fade into the background.
  const vec3 horizon = settings_.sky_horizon;
  glClearColor(horizon.r, horizon.g, horizon.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (frame.has_camera) {
    // The sky comes after the surfaces, so pixels they cover are not shaded as sky, and the
    // sprites come last because they blend with what is already there.
    draw_surfaces(frame, depth_prepass && !naive_, stats);
    draw_sky(frame, stats);
    draw_sprites(frame, stats);
  }
  // Leave the state the 2D layer expects to start from.
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glFrontFace(GL_CCW);
  return stats;
}

void WorldRenderer::draw_sky(const Frame& frame, FrameStats& stats) {
  glEnable(GL_DEPTH_TEST);
  // Less-or-equal lets a fragment at the cleared depth of 1 pass, which the default test would
  // refuse. With depth writes off, the sky leaves the surfaces' depth as it was for the sprites.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  gpu_->sky.use();
  glUniformMatrix4fv(gpu_->sky.uniform("u_turn_projection"), 1, GL_FALSE,
                     glm::value_ptr(frame.turn_projection));
  glUniform3fv(gpu_->sky.uniform("u_zenith"), 1, glm::value_ptr(settings_.sky_zenith));
  glUniform3fv(gpu_->sky.uniform("u_horizon"), 1, glm::value_ptr(settings_.sky_horizon));
  glUniform3fv(gpu_->sky.uniform("u_sun_direction"), 1, glm::value_ptr(settings_.sun_direction));
  glUniform3fv(gpu_->sky.uniform("u_sun_color"), 1, glm::value_ptr(settings_.sun_color));
  glBindVertexArray(gpu_->sky_vao);
  glDrawArrays(GL_TRIANGLES, 0, gpu_->sky_vertices);
  // Over the sky at the same depth, so hidden wherever a surface hides the sky.
  gpu_->skyline.use();
  glUniformMatrix4fv(gpu_->skyline.uniform("u_turn_projection"), 1, GL_FALSE,
                     glm::value_ptr(frame.turn_projection));
  // 45 percent of the way from the horizon's colour to a blue grey: a horizon red of 0.8 becomes
  // 0.8 * 0.55 + 0.38 * 0.45 = 0.611.
  const vec3 skyline = glm::mix(settings_.sky_horizon, vec3(0.38f, 0.44f, 0.52f), 0.45f);
  glUniform3fv(gpu_->skyline.uniform("u_color"), 1, glm::value_ptr(skyline));
  glBindVertexArray(gpu_->skyline_vao);
  glDrawArrays(GL_TRIANGLES, 0, gpu_->skyline_vertices);
  glDepthMask(GL_TRUE);
  stats.draw_calls += 2;
}

void WorldRenderer::draw_surfaces(Frame& frame, bool depth_prepass, FrameStats& stats) {
  // Near to far, batches by their nearest instance and instances within each: hidden pixels
  // then fail the depth test before they are shaded.
  std::vector<Batch*> order;
  // Pointers into the map stay valid because nothing is added to `frame.batches` from here on.
  for (auto& [key, batch] : frame.batches) order.push_back(&batch);
  auto nearest = [](const Batch* b) {
    // Needs at least one entry, which holds because `Frame::add` makes a batch and its first
    // instance together.
    return *std::min_element(b->nearness.begin(), b->nearness.end());
  };
  if (!naive_)
    std::stable_sort(order.begin(), order.end(),
                     [&](const Batch* a, const Batch* b) { return nearest(a) < nearest(b); });
  std::vector<Instance> all;
  // Where each batch of `order` starts in `all`, counted in instances. All batches share one
  // upload, and `first[b]` finds them again.
  std::vector<std::size_t> first;
  for (Batch* batch : order) {
    // Sorts places rather than the 96-byte instances: nearness 7, 2, 5 gives the order 1, 2, 0.
    std::vector<std::size_t> by_distance(batch->instances.size());
    for (std::size_t i = 0; i < by_distance.size(); ++i) by_distance[i] = i;
    if (!naive_)
      std::stable_sort(by_distance.begin(), by_distance.end(), [&](std::size_t a, std::size_t b) {
        return batch->nearness[a] < batch->nearness[b];
      });
    first.push_back(all.size());
    for (std::size_t i : by_distance) all.push_back(batch->instances[i]);
  }
  stats.instances = int(all.size());
  if (all.empty()) return;
  // Must stay bound until the last `draw_batch`, whose attribute pointers refer to whichever array
  // buffer is bound. Binding a vertex array does not change it.
  glBindBuffer(GL_ARRAY_BUFFER, gpu_->instance_buffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(all.size() * sizeof(Instance)), all.data(),
               GL_STREAM_DRAW);
  glEnable(GL_DEPTH_TEST);
  glFrontFace(GL_CW);

  // Planes and quads are seen from both sides.
  auto is_flat = [](const Batch& batch) {
    return batch.mesh == MeshKind::plane || batch.mesh == MeshKind::quad;
  };
  // Draws batch `b` with whatever program is in use, so the depth and colour passes go through the
  // same code and the same order.
  auto draw_batch = [&](std::size_t b) {
    const Batch& batch = *order[b];
    if (is_flat(batch))
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);
    const Gpu::Mesh& mesh = gpu_->meshes.at(batch.mesh);
    glBindVertexArray(mesh.vao);
    const std::size_t count = batch.instances.size();
    // A batch holds at least one instance, so the step is never 0 and the loop ends.
    const std::size_t step = naive_ ? 1 : count;
    for (std::size_t at = 0; at < count; at += step) {
      // A byte offset into the shared buffer: a batch starting at instance 10 has base 960, with
      // its matrix columns at 960, 976, 992 and 1008. The start is moved through the pointers
      // because the draw call takes no first instance.
      const std::size_t base = (first[b] + at) * sizeof(Instance);
      for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + column * 16));
      glVertexAttribPointer(7, 2, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(base + offsetof(Instance, offset)));
      glVertexAttribPointer(8, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(base + offsetof(Instance, color)));
      glVertexAttribPointer(9, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(base + offsetof(Instance, emissive)));
      glDrawElementsInstanced(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_INT, nullptr,
                              GLsizei(step));
      ++stats.draw_calls;
    }
  };

  if (depth_prepass) {
    gpu_->depth.use();
    glUniformMatrix4fv(gpu_->depth.uniform("u_view_projection"), 1, GL_FALSE,
                       glm::value_ptr(frame.view_projection));
    // Fills only the depth buffer; the colour writes must come back on before the colour pass.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    for (std::size_t b = 0; b < order.size(); ++b) draw_batch(b);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Every visible pixel's depth is in place: the colour pass shades only those.
    glDepthMask(GL_FALSE);
  }
  // After the depth pass each visible surface meets its own depth again, so a strict less-than
  // would reject it all. This relies on both vertex shaders giving the same depth for a vertex.
  glDepthFunc(GL_LEQUAL);

  const float fog_start = frame.far_clip * settings_.fog_start;
  // Uniform values belong to a program and `glUniform` writes to the one in use, so the frame's
  // values are set on both before any batch is drawn.
  for (const Gpu::SurfaceProgram* surface : {&gpu_->textured, &gpu_->flat}) {
    const GlProgram& program = surface->program;
    program.use();
    glUniformMatrix4fv(program.uniform("u_view_projection"), 1, GL_FALSE,
                       glm::value_ptr(frame.view_projection));
    glUniform1i(program.uniform("u_textures"), 0);
    glUniform3fv(program.uniform("u_camera"), 1, glm::value_ptr(frame.eye));
    glUniform3fv(program.uniform("u_sun_direction"), 1, glm::value_ptr(settings_.sun_direction));
    glUniform3fv(program.uniform("u_sun_color"), 1, glm::value_ptr(settings_.sun_color));
    glUniform3fv(program.uniform("u_sky_ambient"), 1, glm::value_ptr(settings_.sky_ambient));
    glUniform3fv(program.uniform("u_ground_ambient"), 1, glm::value_ptr(settings_.ground_ambient));
    glUniform3fv(program.uniform("u_fog_color"), 1, glm::value_ptr(settings_.sky_horizon));
    glUniform1f(program.uniform("u_fog_start"), fog_start);
    // Keeps the end beyond the start when `fog_start` is 1 or more, so the fog range does not
    // shrink to nothing. A far clip of 1000 with `fog_start` 0.6 fogs from 600 to 1000.
    glUniform1f(program.uniform("u_fog_end"), std::max(frame.far_clip, fog_start + 1e-3f));
    glUniform3fv(program.uniform("u_view_forward"), 1, glm::value_ptr(frame.forward));
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D_ARRAY, gpu_->textures);

  const Gpu::SurfaceProgram* in_use = nullptr;
  for (std::size_t b = 0; b < order.size(); ++b) {
    const Batch& batch = *order[b];
    const bool textured = batch.material != kUntextured;
    const Gpu::SurfaceProgram& surface = textured ? gpu_->textured : gpu_->flat;
    // Sorting by distance mixes textured and untextured batches, so the program is switched only
    // where the kind changes.
    if (in_use != &surface) {
      surface.program.use();
      in_use = &surface;
    }
    // Set for each batch, as a uniform keeps its value from the batch before.
    glUniform1i(surface.two_sided, is_flat(batch) ? 1 : 0);
    if (textured) {
      const MaterialLook& look = *looks_[std::size_t(batch.material)];
      // Nearest materials read through their own sampler.
      glBindSampler(0, look.filter == TextureFilter::nearest ? gpu_->nearest_sampler : 0);
      glUniform3fv(surface.color, 1, glm::value_ptr(look.color));
      glUniform3fv(surface.emissive, 1, glm::value_ptr(look.emissive));
      glUniform1f(surface.layer, float(look.texture));
      // A facade's layer holds four by four windows; its scale, or its metres, count windows.
      const float per_repeat = look.texture == TextureKind::windows ? 0.25f : 1.0f;
      // A material with metres sets the repeat by size and ignores its `texture_scale`, which
      // becomes 1. Without metres, a facade scaled to 8 by 12 windows sends 2 by 3 repeats.
      const bool by_metres = look.texture_metres.x > 0.0f;
      const vec2 texture_scale = (by_metres ? vec2(1.0f) : look.texture_scale) * per_repeat;
      glUniform2fv(surface.scale, 1, glm::value_ptr(texture_scale));
      glUniform2fv(surface.metres, 1, glm::value_ptr(look.texture_metres));
      // Water drifts with game time, so a paused game holds it still.
      const vec2 drift =
          look.texture == TextureKind::water ? vec2(0.03f, 0.02f) * frame.time : vec2(0.0f);
      // Shared by the whole batch; a renderer's own offset travels with its instance. After 10
      // seconds water has drifted by 0.3 and 0.2.
      glUniform2fv(surface.offset, 1, glm::value_ptr(look.texture_offset + drift));
    }
    draw_batch(b);
  }
  // A sampler left on unit 0 would override the filtering of the next texture bound there.
  glBindSampler(0, 0);
  glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
  // The depth pass turned writes off for the colour pass, so they are restored here.
  glDepthMask(GL_TRUE);
}

void WorldRenderer::draw_sprites(const Frame& frame, FrameStats& stats) {
  stats.particles = int(frame.sprites.size());
  if (frame.sprites.empty()) return;
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  // Sprites are tested against the surfaces but write no depth, so one see-through sprite does not
  // cut a hole in another drawn after it. They are blended in the order `collect` found them.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const GlProgram& program = gpu_->sprite;
  program.use();
  glUniformMatrix4fv(program.uniform("u_view_projection"), 1, GL_FALSE,
                     glm::value_ptr(frame.view_projection));
  // The camera's axes turn each quad to face the view.
  glUniform3fv(program.uniform("u_camera_right"), 1, glm::value_ptr(frame.right));
  glUniform3fv(program.uniform("u_camera_up"), 1, glm::value_ptr(frame.up));
  glBindVertexArray(gpu_->sprite_vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu_->sprite_buffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(frame.sprites.size() * sizeof(Sprite)),
               frame.sprites.data(), GL_STREAM_DRAW);
  // One strip of four corners for each sprite, all in a single draw call.
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(frame.sprites.size()));
  ++stats.draw_calls;
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace velmaro::render
