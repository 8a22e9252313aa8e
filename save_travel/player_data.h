// The save file's record: the return point into the city and the level it was left for.
#pragma once

#include <optional>
#include <string>

namespace velmaro {

// Field order is the order of the members in the save file.
struct PlayerData {
  float x = 0;                   // return point, world units
  float y = 0;                   // return point, world units
  float z = 0;                   // return point, world units
  float r = 0;                   // yaw, degrees
  std::optional<std::string> l;  // level name (UTF-8), absent when none was set
};

}  // namespace velmaro
