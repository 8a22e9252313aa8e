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

  QueuedInput& input() { return headless_backend.desktop().input(); }
  RecordedAudio& audio() { return headless_backend.desktop().audio(); }
  SizedScreen& screen() { return headless_backend.desktop().screen(); }
  RecordedGui& gui() { return headless_backend.desktop().gui(); }
  ProfiledDevice& device() { return headless_backend.desktop().device(); }
  RecordedOs& os() { return headless_backend.desktop().os(); }
  simulated_ads::SimulatedAds& ads() { return headless_backend.desktop().ads(); }
};

}  // namespace velmaro
