// The device the game runs on: memory, processors and the quality levels it can render at.
#pragma once

#include <string>
#include <vector>

namespace velmaro {

class Device {
 public:
  virtual ~Device() = default;
  virtual int system_memory_mb() const = 0;
  virtual int processor_count() const = 0;
  virtual const std::vector<std::string>& quality_level_names() const = 0;
  virtual int quality_level() const = 0;
  // Applies every setting of the level at once, the expensive ones included.
  virtual void set_quality_level(int index) = 0;
};

}  // namespace velmaro
