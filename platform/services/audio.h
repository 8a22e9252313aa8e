// The audio output: master volume, the clips played by name, and the voices the game's sound
// mixer starts, changes and stops. A backend that plays nothing keeps the defaults.
#pragma once

#include <cstdint>
#include <string>

namespace velmaro {

// How one voice is heard: volume 0..1 after every group, fade and the master volume, pan from
// -1 (left) to 1 (right), pitch as a factor of the clip's own.
struct VoiceMix {
  float volume = 1.0f;
  float pan = 0.0f;
  float pitch = 1.0f;
};

class Audio {
 public:
  virtual ~Audio() = default;
  virtual float master_volume() const = 0;
  virtual void set_master_volume(float volume) = 0;
  // `source` names the object whose audio source plays.
  virtual void play(const std::string& source, const std::string& clip) = 0;

  // A voice plays `clip` once, or over and over while `loop`, until stopped. Ids are never
  // reused.
  virtual void start_voice(std::uint32_t /*voice*/, const std::string& /*clip*/, bool /*loop*/,
                           const VoiceMix& /*mix*/) {}
  virtual void mix_voice(std::uint32_t /*voice*/, const VoiceMix& /*mix*/) {}
  virtual void stop_voice(std::uint32_t /*voice*/) {}
};

}  // namespace velmaro
