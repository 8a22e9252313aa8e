// Input for tests that drive the offscreen window: events pushed onto SDL's queue, which the
// window's next frame reads as a player's.
#pragma once

#include <SDL.h>

namespace velmaro::testing {

inline void push_event(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  SDL_PushEvent(&event);
}

inline void push_key(Uint32 type, SDL_Keycode key) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.sym = key;
  SDL_PushEvent(&event);
}

// The pointer moved to (x, y), then the left button pressed and released there.
inline void push_click(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  SDL_PushEvent(&event);
  event = {};
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.x = x;
  event.button.y = y;
  SDL_PushEvent(&event);
  event.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&event);
}

// One finger event at (x, y), having moved by (dx, dy), all in fractions of the window.
inline void push_finger(Uint32 type, SDL_FingerID finger, float x, float y, float dx = 0,
                        float dy = 0) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = finger;
  event.tfinger.x = x;
  event.tfinger.y = y;
  event.tfinger.dx = dx;
  event.tfinger.dy = dy;
  SDL_PushEvent(&event);
}

// A finger put down and lifted at (x, y), in fractions of the window.
inline void push_tap(float x, float y, SDL_FingerID finger = 1) {
  SDL_Event event{};
  event.type = SDL_FINGERDOWN;
  event.tfinger.fingerId = finger;
  event.tfinger.x = x;
  event.tfinger.y = y;
  SDL_PushEvent(&event);
  event.type = SDL_FINGERUP;
  SDL_PushEvent(&event);
}

}  // namespace velmaro::testing
