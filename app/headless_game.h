// The game on the headless backend, with the backend's services at hand for tests: keys,
// GUI presses, the screen, audio, device, OS and the simulated ad networks.
#pragma once

#include "game/game.h"
#include "platform/backends/headless/headless_backend.h"

namespace velmaro {

namespace detail {
// Constructed before the game, which uses the backend until it ends.
struct HeadlessBackendHolder {
  HeadlessBackend headless_backend;
};
}  // namespace detail

class HeadlessGame : private detail::HeadlessBackendHolder, public Game {
 public:
  explicit HeadlessGame(GameOptions options) : Game(std::move(options), headless_backend) {}

  HeadlessInput& input() { return headless_backend.input(); }
  HeadlessAudio& audio() { return headless_backend.audio(); }
  HeadlessScreen& screen() { return headless_backend.screen(); }
  HeadlessGui& gui() { return headless_backend.gui(); }
  HeadlessDevice& device() { return headless_backend.device(); }
  HeadlessOs& os() { return headless_backend.os(); }
  headless::HeadlessAds& ads() { return headless_backend.ads(); }
};

}  // namespace velmaro
