// Where the save slot keeps its file and how that file is written: the format's settings come
// from config/save.json, the directory from the data directory the program runs with.
#pragma once

#include <filesystem>

#include "save_travel/save_file_settings.h"

namespace velmaro {

class Settings;

struct SaveSlotFile {
  std::filesystem::path path;  // <data directory>/<settings.file_name>
  SaveFileSettings settings;
};

// Throws SaveSettingsError naming config/save.json and the key at fault, or saying that there
// is no data directory when `data_dir` is empty.
SaveSlotFile find_save_slot_file(const Settings& settings, const std::filesystem::path& data_dir);

}  // namespace velmaro
