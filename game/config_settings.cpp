/*
 * Looks a name up among the files already parsed and reads the matching .json on a miss.
 */
#include "game/config_settings.h"

#include "game/game_config.h"

namespace velmaro {

const nlohmann::json& ConfigSettings::file(std::string_view name) const {
  if (auto it = files_.find(name); it != files_.end()) return it->second;
  auto parsed = read_config_file(root_, std::string(name) + ".json");
  // Map entries do not move, so references returned earlier stay valid as files are added. A read
  // that throws stores nothing.
  return files_.emplace(std::string(name), std::move(parsed)).first->second;
}

}  // namespace velmaro
