/*
 * Wraps a frame's 3D pass between begin and end, which run in pairs because end relies on the
 * framebuffer, target size and sample count that begin recorded. Begin picks the size and samples
 * and has allocate rebuild the storage if either differs from what is held, then binds the
 * framebuffer to draw into. End carries the picture from the multisampled buffers, when there are
 * any, into the colour texture, and from there by shader into the framebuffer that was bound
 * before.
 */
#include "platform/render/scaled_framebuffer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/gl_program.h"
#include "platform/render/shaders.h"

namespace velmaro::render {

// Halves round away from zero: 1281 pixels at 0.5 give 641. A side that rounds to 0, such as 1
// pixel at 0.25, becomes 1, so storage is never asked for with an empty side.
ScaledSize scaled_size(int width, int height, float scale) {
  const auto side = [scale](int pixels) {
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(pixels) * scale)));
  };
  return {side(width), side(height)};
}

ScaledFramebuffer::ScaledFramebuffer()
    : stretch_(std::make_unique<GlProgram>("stretch", shaders::kStretchVertex,
                                           shaders::kStretchFragment)) {
  glGenVertexArrays(1, &no_vertices_);
}

// The GL names are deleted here, so the context that made them must still be current.
ScaledFramebuffer::~ScaledFramebuffer() {
  glDeleteVertexArrays(1, &no_vertices_);
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (colour_) glDeleteTextures(1, &colour_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  if (multisampled_) glDeleteFramebuffers(1, &multisampled_);
  if (multisampled_colour_) glDeleteRenderbuffers(1, &multisampled_colour_);
  if (multisampled_depth_) glDeleteRenderbuffers(1, &multisampled_depth_);
}

namespace {

// Checks the framebuffer bound now. On failure it binds `previous` again before throwing, so the
// caller is not left drawing into an incomplete one.
void check_complete(const char* what, ScaledSize size, GLint previous) {
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status == GL_FRAMEBUFFER_COMPLETE) return;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  throw RenderError(std::string(what) + " of " + std::to_string(size.width) + " x " +
                    std::to_string(size.height) + " is incomplete (status " +
                    std::to_string(status) + ")");
}

}  // namespace

void ScaledFramebuffer::allocate(ScaledSize size, int samples) {
  if (!framebuffer_) {
    glGenFramebuffers(1, &framebuffer_);
    glGenTextures(1, &colour_);
    glGenRenderbuffers(1, &depth_);
  }
  glBindTexture(GL_TEXTURE_2D, colour_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width, size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               nullptr);
  // The texture has a single level, so the minifying filter must be one without mipmaps; the
  // default would leave it incomplete for sampling.
  const GLint filter = filter_ == StretchFilter::linear ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  // Without clamping, linear filtering at the border would blend in pixels from the opposite edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.width, size.height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  // Forgotten until everything succeeds: scaled_size never gives 0, so if a check throws, the next
  // begin finds a mismatch and allocates again.
  size_ = {};
  check_complete("the scaled framebuffer", size, previous_);
  if (samples > 1) {
    if (!multisampled_) {
      glGenFramebuffers(1, &multisampled_);
      glGenRenderbuffers(1, &multisampled_colour_);
      glGenRenderbuffers(1, &multisampled_depth_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, multisampled_colour_);
    // Same colour format and size as the texture, which the resolving blit in end requires.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.width, size.height);
    glBindRenderbuffer(GL_RENDERBUFFER, multisampled_depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.width,
                                     size.height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, multisampled_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              multisampled_colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              multisampled_depth_);
    check_complete("the multisampled framebuffer", size, previous_);
  } else if (multisampled_) {
    // A level without samples after one with them: their storage is not kept.
    glDeleteFramebuffers(1, &multisampled_);
    glDeleteRenderbuffers(1, &multisampled_colour_);
    glDeleteRenderbuffers(1, &multisampled_depth_);
    // Zeroed so that a later multisampled level generates new names and the destructor skips
    // these.
    multisampled_ = multisampled_colour_ = multisampled_depth_ = 0;
  }
  size_ = size;
  samples_ = samples;
}

ScaledSize ScaledFramebuffer::begin(int width, int height, float scale, int samples) {
  // Read before allocate, which binds framebuffers of its own and needs this one to restore on
  // failure.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous_);
  target_ = {width, height};
  const ScaledSize size = scaled_size(width, height, scale);
  GLint most = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  // Capped before the comparison below: asking for 8 where the driver allows 4 compares 4 with 4,
  // and does not rebuild the storage every frame.
  samples = std::clamp(samples, 1, std::max(1, int(most)));
  if (size.width != size_.width || size.height != size_.height || samples != samples_)
    allocate(size, samples);
  glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 1 ? multisampled_ : framebuffer_);
  // The viewport is not set here; the caller sets it to this size.
  return size;
}

void ScaledFramebuffer::end(StretchFilter filter) {
  if (samples_ > 1) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    // Only colour is resolved, since the stretch never reads depth.
    glBlitFramebuffer(0, 0, size_.width, size_.height, 0, 0, size_.width, size_.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  // A textured triangle rather than a framebuffer blit: on the software rasteriser it costs
  // a fifth less for the same filtered pixels.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous_));
  glViewport(0, 0, target_.width, target_.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  stretch_->use();
  glUniform1i(stretch_->uniform("u_picture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, colour_);
  // The filter is stored in the texture object, so it is set only on a change, while the texture
  // is bound.
  if (filter != filter_) {
    filter_ = filter;
    const GLint mode = filter == StretchFilter::linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mode);
  }
  glBindVertexArray(no_vertices_);
  // Indices 0, 1 and 2 give clip corners (-1, -1), (3, -1) and (-1, 3); the part inside the
  // viewport has texture coordinates from 0 to 1.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
}

}  // namespace velmaro::render
