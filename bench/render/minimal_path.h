// The limit the renderer is measured against: the same geometry drawn with one instanced draw
// call per mesh, each instance carrying its colour, with the renderer's light and fog, and
// nothing else (no sky, textures, sorting of materials or sprites). What this machine can draw
// of a frame's surfaces, short of changing the geometry.
#pragma once

#include <map>

#include "platform/render/gl_program.h"
#include "platform/render/render_settings.h"
#include "platform/render/world_renderer.h"

namespace velmaro::bench {

class MinimalPath {
 public:
  // Needs a current context with the GLES functions loaded.
  explicit MinimalPath(render::RenderSettings settings);
  ~MinimalPath();
  MinimalPath(const MinimalPath&) = delete;
  MinimalPath& operator=(const MinimalPath&) = delete;

  // Draws into the bound framebuffer at (0, 0, width, height); returns the draw calls made.
  int draw(const render::WorldRenderer::VisibleGeometry& geometry, int width, int height);

 private:
  struct Mesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei index_count = 0;
  };
  render::RenderSettings settings_;
  render::GlProgram program_;
  std::map<MeshKind, Mesh> meshes_;
  GLuint instance_buffer_ = 0;
};

}  // namespace velmaro::bench
