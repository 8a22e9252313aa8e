// The game in a window, as `velmaro --window` and the window tests run it.
#pragma once

#include "game/game.h"
#include "platform/backends/sdl/window_backend.h"

namespace velmaro {

namespace detail {
// Constructed before the game, which uses the backend until it ends.
struct WindowBackendHolder {
  explicit WindowBackendHolder(WindowBackendOptions options) : window_backend(std::move(options)) {}
  WindowBackend window_backend;
};
}  // namespace detail

class WindowGame : private detail::WindowBackendHolder, public Game {
 public:
  WindowGame(GameOptions options, WindowBackendOptions window)
      : WindowBackendHolder(std::move(window)), Game(std::move(options), window_backend) {}

  WindowBackend& window() { return window_backend; }
  DesktopServices& core() { return window_backend.core(); }

  // Plays in real time until the player quits: the world advances in steps of exactly one
  // frame of game time, as many as the clock asks for before each displayed frame (at most a
  // few, so a stall does not make the game race to catch up).
  void play_real_time();
};

}  // namespace velmaro
