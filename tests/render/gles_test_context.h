// A hidden window with an OpenGL ES 3.0 context for tests that draw, made with the offscreen
// video driver so that no display is needed, and the renderer's GL functions loaded for it.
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
    // Always offscreen: the same pixels on every machine, with or without a display.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) fail("SDL_Init");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow("velmaro test", 0, 0, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) fail("SDL_CreateWindow");
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) fail("SDL_GL_CreateContext");
    render::load_gles(&SDL_GL_GetProcAddress);
  }
  ~GlesTestContext() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  GlesTestContext(const GlesTestContext&) = delete;
  GlesTestContext& operator=(const GlesTestContext&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }

 private:
  [[noreturn]] static void fail(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
  }
  int width_;
  int height_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

}  // namespace velmaro::testing
