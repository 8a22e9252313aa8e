/*
 * Opens an SDL window with an OpenGL ES 3.0 context and holds both until destruction. The
 * constructor's order matters: the context attributes must be set before the window is created,
 * and the swap interval and the function loading need the context that its creation has made
 * current. Failures surface as WindowError.
 */
#include "platform/backends/sdl/sdl_window.h"

#include <SDL.h>

#include "platform/render/gles.h"

namespace velmaro {
namespace {

[[noreturn]] void fail(const std::string& what) {
  throw WindowError(what + ": " + SDL_GetError());
}

}  // namespace

SdlWindow::SdlWindow(const WindowOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) fail("cannot start the video");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  window_ = SDL_CreateWindow("Velmaro", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) fail("cannot open the window");
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    SDL_DestroyWindow(window_);
    fail("cannot make an OpenGL ES 3.0 context");
  }
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  try {
    render::load_gles(&SDL_GL_GetProcAddress);
  } catch (const render::RenderError& error) {
    // The destructor does not run when the constructor throws, so the context and window are
    // released here, context first.
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    throw WindowError(error.what());
  }
}

SdlWindow::~SdlWindow() {
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int SdlWindow::drawable_width() const {
  int width = 0;
  SDL_GL_GetDrawableSize(window_, &width, nullptr);
  return width;
}

int SdlWindow::drawable_height() const {
  int height = 0;
  SDL_GL_GetDrawableSize(window_, nullptr, &height);
  return height;
}

void SdlWindow::resize(int width, int height) {
  // SDL takes window units here, which can differ from the drawable size's pixels on a
  // high-density screen.
  SDL_SetWindowSize(window_, width, height);
}

void SdlWindow::toggle_full_screen() {
  // The desktop flag includes the plain full-screen bit, so either mode counts as full; passing 0
  // below returns to a window.
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::present() {
  SDL_GL_SwapWindow(window_);
}

}  // namespace velmaro
