// The audio output: master volume and the clips played.
#pragma once

#include <string>

namespace velmaro {

class Audio {
 public:
  virtual ~Audio() = default;
  virtual float master_volume() const = 0;
  virtual void set_master_volume(float volume) = 0;
  // `source` names the object whose audio source plays.
  virtual void play(const std::string& source, const std::string& clip) = 0;
};

}  // namespace velmaro
