// The game's sounds by name (config/audio.json's "sounds"): one-shots that play once, and loops
// that play while something holds them. A sound placed in the world is panned and faded by
// where it is relative to the listener; one with no place is heard as it is (the UI, music).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/vec3.hpp>

namespace velmaro {

class Sound {
 public:
  virtual ~Sound() = default;
  // Starts the one-shot `name` now. `loudness` scales its configured volume (1 as configured),
  // `pitch` its configured pitch. An unknown name is logged once and stays silent.
  virtual void play(std::string_view name, std::optional<glm::vec3> where = std::nullopt,
                    float loudness = 1.0f, float pitch = 1.0f) = 0;
  // Keeps the loop `name` playing for this frame; `key` tells one holder from another (an
  // object's id). A loop not held in a frame fades out over its configured release.
  virtual void hold(std::string_view name, std::uint64_t key, std::optional<glm::vec3> where,
                    float loudness = 1.0f, float pitch = 1.0f) = 0;
};

}  // namespace velmaro
