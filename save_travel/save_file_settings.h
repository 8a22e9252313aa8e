// What the save file's writer and reader are configured with (config/save.json).
#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velmaro {

struct SaveFileSettings {
  std::string library_name;    // the LibraryName every save file is written with
  std::string file_name;       // the save file's name in the data directory, no separators
  std::size_t max_file_bytes;  // larger files are neither written nor read
};

// Bounds on max_file_bytes: room for any record a game writes, small enough that reading
// an outside file can never cost much memory.
inline constexpr std::size_t kMinSaveFileLimit = 1024;
inline constexpr std::size_t kMaxSaveFileLimit = 16 * 1024 * 1024;

// The longest file_name: a file name has at most 255 bytes on the systems the game runs on,
// and the temporary file a save is written to first adds 8 (".NAME.XXXXXX").
inline constexpr std::size_t kMaxSaveFileNameBytes = 255 - 8;

class SaveSettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The JSON object {"library_name": ..., "file_name": ..., "max_file_bytes": ...}, with
// no other keys. Throws SaveSettingsError naming the key at fault and its value: a file name
// longer than kMaxSaveFileNameBytes or with a separator, a library name that leaves no room
// for the record within max_file_bytes.
SaveFileSettings parse_save_settings(std::string_view json_text);

// Throws SaveSettingsError, naming the file, when it cannot be read or parse_save_settings
// refuses it.
SaveFileSettings load_save_settings(const std::filesystem::path& config_file);

}  // namespace velmaro
