/*
 * Turns elapsed clock time into whole game steps: the unspent remainder stays in due, and only a
 * batch's last step asks to be presented.
 */
#include "app/window_game.h"

#include <SDL.h>

#include <algorithm>

namespace velmaro {

void WindowGame::play_real_time() {
  constexpr int kMostStepsPerFrame = 4;
  const double step = frame_seconds();
  const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
  auto last = SDL_GetPerformanceCounter();
  double due = step;  // the first frame is drawn at once
  while (!quit_requested()) {
    const auto now = SDL_GetPerformanceCounter();
    due += static_cast<double>(now - last) / ticks;
    last = now;
    int steps = static_cast<int>(due / step);
    if (steps == 0) {
      SDL_Delay(1);
      continue;
    }
    due -= steps * step;
    // If seven steps are owed, four run and the other three are dropped with the fraction, so no
    // backlog reaches the next pass.
    if (steps > kMostStepsPerFrame) {
      steps = kMostStepsPerFrame;
      due = 0;
    }
    for (int i = 0; i < steps && !quit_requested(); ++i) run_frame(/*present=*/i == steps - 1);
  }
}

}  // namespace velmaro
