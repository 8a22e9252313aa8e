// Reading a whole file that comes from outside the program (a scene, a config file, a
// script). Only a regular file is read, and only up to a size limit: a FIFO, a device such as
// /dev/zero, a directory or an oversized file is one clear error instead of a hang, an endless
// read or an exhausted memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velmaro {

// The message names the file as the caller shows it and what is wrong with it.
class FileReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Limits for the kinds of files the game reads; generous for what they hold, small enough
// that a hostile file cannot cost much memory.
inline constexpr std::size_t kMaxSceneFileBytes = 64 * 1024 * 1024;
inline constexpr std::size_t kMaxConfigFileBytes = 1024 * 1024;
inline constexpr std::size_t kMaxScriptFileBytes = 16 * 1024 * 1024;

// The file's bytes. Throws FileReadError "SHOWN: what" when `path` is missing, unreadable, not
// a regular file (checked on the opened file, so a swapped path cannot slip through) or larger
// than `max_bytes`.
std::string read_bounded_file(const std::filesystem::path& path, std::size_t max_bytes,
                              std::string_view shown);

}  // namespace velmaro
