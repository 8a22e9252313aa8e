// The game's window: SDL2 with an OpenGL ES 3.0 context, the same path a phone takes.
// Resizable, full screen on request, vsync when the game runs in real time.
#pragma once

#include <stdexcept>
#include <string>

struct SDL_Window;

namespace velmaro {

class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool vsync = true;
};

class SdlWindow {
 public:
  // Opens the window and its context and loads the GL functions; throws WindowError.
  explicit SdlWindow(const WindowOptions& options);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  SDL_Window* handle() const { return window_; }
  void* context() const { return context_; }
  // The size of what is drawn, in pixels (larger than the window's on a high-density screen).
  int drawable_width() const;
  int drawable_height() const;
  void resize(int width, int height);
  void toggle_full_screen();
  void present();

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace velmaro
