// Where the save slot keeps its file and how that file is written: the format's settings come
// from config/save.json, the directory from the data directory the program runs with.
#pragma once

#include <filesystem>

#include "save_travel/save_file_settings.h"

namespace velmaro {

class Settings;

// The settings entry the program provides at run time (not a file of config/), and its key
// holding the data directory as a string.
inline constexpr const char* kRuntimeSettingsName = "runtime";
inline constexpr const char* kDataDirKey = "data_dir";

struct SaveSlotFile {
  std::filesystem::path path;  // <data directory>/<settings.file_name>
  SaveFileSettings settings;
};

// Throws SaveSettingsError naming config/save.json and the key at fault, or naming the
// data directory entry when it is missing or empty.
SaveSlotFile find_save_slot_file(const Settings& settings);

}  // namespace velmaro
