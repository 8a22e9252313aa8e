// Draws a world as its main camera sees it: every active Renderer's mesh with its material,
// the animated figures, particle sprites, sun, ambient and sky light, a sky gradient, and fog
// that ends at the camera's far clip, past which nothing is drawn.
//
//   render::load_gles(get_proc_address);            // once per context
//   render::WorldRenderer renderer(materials, settings);
//   FrameStats stats = renderer.draw(world, width, height);   // after each frame
//   renderer.draw(world, width, height, 0.5f);  // a quarter of the pixels, stretched over all
//   renderer.draw(world, width, height, level_look);  // a quality level's scale, filter, pre-pass
//
// Drawing reads the world and never changes it. Only what lies inside the view and before the
// far clip is sent. Meshes of one kind with one textured material are drawn together,
// instanced, near to far, and so are all the untextured materials of a mesh, by a program
// that reads no texture and takes each instance's colours: a frame costs one draw call per
// mesh and one per (mesh, textured material) pair, plus the sky and the particles (and as
// many again for a depth pre-pass).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/packages/material_catalog.h"
#include "platform/packages/mesh_kind.h"
#include "platform/render/render_settings.h"

#include <glm/mat4x4.hpp>

namespace velmaro {
class World;
class Renderer;
class Object;
class Settings;
}  // namespace velmaro

namespace velmaro::render {

class ScaledFramebuffer;

struct FrameStats {
  int draw_calls = 0;      // the depth pre-pass's included
  int objects_drawn = 0;   // renderers with a mesh inside the view
  int objects_culled = 0;  // renderers with a mesh outside it, beyond the far clip included
  int instances = 0;       // primitives drawn, figure parts counted one by one
  int particles = 0;
};

class WorldRenderer {
 public:
  // Needs a current context with the GLES functions loaded; throws RenderError.
  WorldRenderer(MaterialCatalog materials, RenderSettings settings);
  ~WorldRenderer();
  WorldRenderer(const WorldRenderer&) = delete;
  WorldRenderer& operator=(const WorldRenderer&) = delete;

  // The materials and the look from config/materials.json and config/render.json; throws
  // std::runtime_error naming the file and key that are wrong.
  static std::unique_ptr<WorldRenderer> from_settings(const Settings& settings);

  // Draws into the bound framebuffer, viewport (0, 0, width, height). Below a render scale
  // of 1 the world is drawn at that fraction of the width and of the height and stretched over
  // the viewport with the look's filter; at 1 or above it is drawn at full size. With the
  // look's msaa above 1 it is drawn multisampled offscreen and resolved first. Throws
  // RenderError when the driver cannot make the offscreen framebuffer.
  FrameStats draw(const World& world, int width, int height, const LevelLook& look);
  FrameStats draw(const World& world, int width, int height, float scale = 1.0f) {
    return draw(world, width, height, LevelLook{.render_scale = scale});
  }

  const RenderSettings& settings() const { return settings_; }
  // World to clip space of the last frame drawn; none when it had no main camera. The 2D
  // layer places the words of the world's signs by it.
  const std::optional<glm::mat4>& view_projection() const { return view_projection_; }

  // The naive path, for measuring what the renderer's own path saves: one draw call per
  // primitive, nothing culled or sorted, every surface through the textured program, no
  // pre-pass. The picture is the same.
  void set_naive(bool on) { naive_ = on; }

  // What a frame at width x height would draw, for drawing the same geometry another way.
  struct VisibleInstance {
    MeshKind mesh;
    glm::mat4 model;
    vec3 color;
    vec3 emissive;
    float nearness;  // the nearest distance of its bounding sphere to the eye
  };
  struct VisibleGeometry {
    bool has_camera = false;
    glm::mat4 view_projection{1.0f};
    vec3 eye{0.0f}, forward{0, 0, 1};
    float far_clip = 1000.0f;
    std::vector<VisibleInstance> instances;
  };
  VisibleGeometry visible_geometry(const World& world, int width, int height);

 private:
  struct Gpu;
  struct Frame;
  FrameStats draw_world(const World& world, int width, int height, float aspect,
                        bool depth_prepass);
  void collect(const World& world, float aspect, Frame& frame);
  void add_figure(const Renderer& renderer, const glm::mat4& fit, int material, int skin,
                  Frame& frame);
  // The turn of a decorative part of an animated prop: the motion of the state its nearest
  // animator (on the part or above it) is in.
  glm::mat4 prop_motion(const Object& part, float now) const;
  void draw_sky(const Frame& frame, FrameStats& stats);
  void draw_surfaces(Frame& frame, bool depth_prepass, FrameStats& stats);
  void draw_sprites(const Frame& frame, FrameStats& stats);
  int material_index(const std::string& name);

  MaterialCatalog materials_;
  RenderSettings settings_;
  std::vector<std::string> material_names_;  // by index; sorted, so batches draw in a fixed order
  std::vector<const MaterialLook*> looks_;
  std::map<std::string, int, std::less<>> index_of_;
  std::set<std::string, std::less<>> reported_unknown_;
  std::unique_ptr<Gpu> gpu_;
  std::unique_ptr<ScaledFramebuffer> scaled_;  // made on the first draw below full scale
  bool naive_ = false;
  std::optional<glm::mat4> view_projection_;
};

}  // namespace velmaro::render
