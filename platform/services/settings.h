// The game's configuration files (config/NAME.json), for values that are data and not code:
// ad units, store ids, addresses, the save file's library name.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace velmaro {

class Settings {
 public:
  virtual ~Settings() = default;
  // The parsed file config/NAME.json; throws std::runtime_error naming the file when it is
  // missing or malformed.
  virtual const nlohmann::json& file(std::string_view name) const = 0;

  // A string at a JSON pointer ("/display/banner_unit") of a file; throws naming file and key.
  std::string text(std::string_view name, const std::string& pointer) const {
    const nlohmann::json& root = file(name);
    const nlohmann::json::json_pointer at(pointer);
    if (!root.contains(at) || !root.at(at).is_string())
      throw std::runtime_error("config/" + std::string(name) + ".json: " + pointer +
                               " must be a string");
    return root.at(at).get<std::string>();
  }
};

}  // namespace velmaro
