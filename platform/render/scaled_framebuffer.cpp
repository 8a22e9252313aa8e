#include "platform/render/scaled_framebuffer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/gl_program.h"
#include "platform/render/shaders.h"

namespace velmaro::render {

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

ScaledFramebuffer::~ScaledFramebuffer() {
  glDeleteVertexArrays(1, &no_vertices_);
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (colour_) glDeleteTextures(1, &colour_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
}

void ScaledFramebuffer::allocate(ScaledSize size) {
  if (!framebuffer_) {
    glGenFramebuffers(1, &framebuffer_);
    glGenTextures(1, &colour_);
    glGenRenderbuffers(1, &depth_);
  }
  glBindTexture(GL_TEXTURE_2D, colour_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width, size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               nullptr);
  const GLint filter = filter_ == StretchFilter::linear ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.width, size.height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous_));
    size_ = {};
    throw RenderError("the scaled framebuffer of " + std::to_string(size.width) + " x " +
                      std::to_string(size.height) + " is incomplete (status " +
                      std::to_string(status) + ")");
  }
  size_ = size;
}

ScaledSize ScaledFramebuffer::begin(int width, int height, float scale) {
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous_);
  target_ = {width, height};
  const ScaledSize size = scaled_size(width, height, scale);
  if (size.width != size_.width || size.height != size_.height)
    allocate(size);
  else
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  return size;
}

void ScaledFramebuffer::end(StretchFilter filter) {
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
  if (filter != filter_) {
    filter_ = filter;
    const GLint mode = filter == StretchFilter::linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mode);
  }
  glBindVertexArray(no_vertices_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
}

}  // namespace velmaro::render
