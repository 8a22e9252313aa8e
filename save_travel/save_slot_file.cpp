/*
 * Passes the "save" settings through parse_save_settings as text, so they meet the same checks as
 * a file, then joins the data directory and the file name.
 */
#include "save_travel/save_slot_file.h"

#include <string>

#include "platform/services/settings.h"

namespace velmaro {

SaveSlotFile find_save_slot_file(const Settings& settings, const std::filesystem::path& data_dir) {
  SaveSlotFile file;
  try {
    file.settings = parse_save_settings(settings.file("save").dump());
  } catch (const SaveSettingsError& error) {
    throw SaveSettingsError(std::string("config/save.json: ") + error.what());
  }

  // Joining to an empty directory would give a path relative to the working directory.
  if (data_dir.empty()) throw SaveSettingsError("there is no data directory for the save file");
  file.path = data_dir / file.settings.file_name;
  return file;
}

}  // namespace velmaro
