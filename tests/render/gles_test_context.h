// An OpenGL ES 3.0 context for tests and benchmarks that draw, with no display: a hidden
// window made once per process with the offscreen video driver, and for each user a
// framebuffer of its own size, bound for drawing and reading.
//
// The window and context live until the process ends. Closing them would unload the GL
// driver, and the leak checker would then report the driver's own start-up allocations from
// a module it can no longer name.
#pragma once

#include <SDL.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/render/gles.h"

namespace velmaro::testing {

class GlesTestContext {
 public:
  GlesTestContext(int width, int height) : width_(width), height_(height) {
    make_current_context();
    glGenRenderbuffers(2, buffers_);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers_[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers_[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers_[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers_[1]);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      throw std::runtime_error("the test framebuffer is incomplete");
    glViewport(0, 0, width, height);
  }
  ~GlesTestContext() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(2, buffers_);
  }
  GlesTestContext(const GlesTestContext&) = delete;
  GlesTestContext& operator=(const GlesTestContext&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }

 private:
  static void make_current_context() {
    static const bool made = [] {
      // Always offscreen: the same pixels on every machine, with or without a display.
      ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      if (SDL_Init(SDL_INIT_VIDEO) != 0) fail("SDL_Init");
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
      SDL_Window* window =
          SDL_CreateWindow("velmaro test", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
      if (!window) fail("SDL_CreateWindow");
      if (!SDL_GL_CreateContext(window)) fail("SDL_GL_CreateContext");
      render::load_gles(&SDL_GL_GetProcAddress);
      return true;
    }();
    (void)made;
  }
  [[noreturn]] static void fail(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
  }
  int width_;
  int height_;
  GLuint framebuffer_ = 0;
  GLuint buffers_[2] = {0, 0};
};

}  // namespace velmaro::testing
