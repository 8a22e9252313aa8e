// An offscreen framebuffer a fraction of the size of the one it is shown in: the 3D world is
// drawn into it at the render scale and stretched over the full-size framebuffer, nearest or
// linear filtered, so a weak device shades fewer pixels while what is drawn over it afterwards
// (the 2D layer) keeps every pixel. With more than one sample a pixel it is multisampled, and
// resolved into a plain picture before the stretch, so that edges are smoothed at any scale
// and the 2D layer is not.
//
//   const ScaledSize size = scaled.begin(width, height, 0.5f, 4);  // binds the small framebuffer
//   ... draw at size.width x size.height ...
//   scaled.end(StretchFilter::nearest);  // stretched over (0, 0, width, height) of the framebuffer
//   bound before
#pragma once

#include <memory>

#include "platform/render/gles.h"
#include "platform/render/render_settings.h"

namespace velmaro::render {

struct ScaledSize {
  int width = 0;
  int height = 0;
};

// The scaled size of a width x height framebuffer: each side rounded to the nearest pixel,
// never below one.
ScaledSize scaled_size(int width, int height, float scale);

class GlProgram;

class ScaledFramebuffer {
 public:
  // Needs a current context with the GLES functions loaded; throws RenderError when the
  // stretching program does not compile. The framebuffer is made at the first begin.
  ScaledFramebuffer();
  ~ScaledFramebuffer();
  ScaledFramebuffer(const ScaledFramebuffer&) = delete;
  ScaledFramebuffer& operator=(const ScaledFramebuffer&) = delete;

  // Remembers the bound framebuffer and binds the offscreen one, with colour and depth, at
  // scaled_size(width, height, scale) and `samples` a pixel (capped by the driver's maximum);
  // its storage is made again only when the size or the samples change. Throws RenderError
  // when the driver cannot make it.
  ScaledSize begin(int width, int height, float scale, int samples = 1);
  // Resolves a multisampled picture, binds the framebuffer bound at begin again and stretches
  // the offscreen picture over its (0, 0, width, height) with `filter`. Leaves depth test,
  // blending and culling off.
  void end(StretchFilter filter = StretchFilter::linear);

 private:
  void allocate(ScaledSize size, int samples);

  std::unique_ptr<GlProgram> stretch_;
  GLuint no_vertices_ = 0;  // the stretch's triangle comes from the vertex index alone
  GLuint framebuffer_ = 0;
  GLuint colour_ = 0;                             // a texture, which the stretch samples
  StretchFilter filter_ = StretchFilter::linear;  // the colour texture's, as last set
  GLuint depth_ = 0;
  GLuint multisampled_ = 0;  // drawn into when samples_ > 1, with its own colour and depth
  GLuint multisampled_colour_ = 0, multisampled_depth_ = 0;
  int samples_ = 1;     // of the storage made
  ScaledSize size_;     // of the storage made
  ScaledSize target_;   // the framebuffer it is shown in, as begin was told
  GLint previous_ = 0;  // the framebuffer bound at begin
};

}  // namespace velmaro::render
