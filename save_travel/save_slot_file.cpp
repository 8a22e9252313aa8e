#include "save_travel/save_slot_file.h"

#include <string>

#include "platform/services/settings.h"

namespace velmaro {

SaveSlotFile find_save_slot_file(const Settings& settings) {
  SaveSlotFile file;
  try {
    file.settings = parse_save_settings(settings.file("save").dump());
  } catch (const SaveSettingsError& error) {
    throw SaveSettingsError(std::string("config/save.json: ") + error.what());
  }

  const nlohmann::json& runtime = settings.file(kRuntimeSettingsName);
  const auto data_dir = runtime.find(kDataDirKey);
  if (data_dir == runtime.end() || !data_dir->is_string() || data_dir->get<std::string>().empty())
    throw SaveSettingsError(std::string("the \"") + kRuntimeSettingsName +
                            "\" settings give no \"" + kDataDirKey + "\" for the save file");
  file.path = std::filesystem::path(data_dir->get<std::string>()) / file.settings.file_name;
  return file;
}

}  // namespace velmaro
