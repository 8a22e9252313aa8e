// The save file on storage: written whole or not at all, read with a size limit.
#pragma once

#include <filesystem>
#include <optional>

#include "save_travel/player_data.h"
#include "save_travel/save_file_settings.h"

namespace velmaro {

// Writes the record to a temporary file beside path, flushes it to storage and renames it
// over path, so that a failure at any step leaves the file that was there whole. Throws
// std::invalid_argument for a record that cannot be stored (see write_player_data, or one
// above settings.max_file_bytes) and std::filesystem::filesystem_error when storage fails.
// After a successful save, the temporary files of earlier saves that were killed before their
// rename (".NAME.XXXXXX" beside path) are removed.
void save_player_data_file(const std::filesystem::path& path, const PlayerData& record,
                           const SaveFileSettings& settings);

// nullopt when no file exists at path. Throws SaveFileError for a damaged file or one above
// settings.max_file_bytes, and std::filesystem::filesystem_error for a path that cannot be
// read or is not a regular file.
std::optional<PlayerData> load_player_data_file(const std::filesystem::path& path,
                                                const SaveFileSettings& settings);

}  // namespace velmaro
