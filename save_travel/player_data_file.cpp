#include "save_travel/player_data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "save_travel/player_data_format.h"
#include "save_travel/save_file_error.h"

namespace velmaro {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const std::string& what, const fs::path& path, int error) {
  throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }

  int get() const { return fd_; }

  // Closing reports late write errors on some file systems, so it is checked.
  void close(const fs::path& path) {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail("cannot close", path, errno);
  }

 private:
  int fd_;
};

void write_all(int fd, std::span<const std::uint8_t> bytes, const fs::path& path) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      fail("cannot write", path, errno);
    }
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
}

void sync_directory(const fs::path& directory) {
  FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) fail("cannot open directory to flush it", directory, errno);
  if (::fsync(fd.get()) != 0) fail("cannot flush directory", directory, errno);
  fd.close(directory);
}

// Removes the temporary file unless the rename took it.
class TemporaryFile {
 public:
  explicit TemporaryFile(fs::path path) : path_(std::move(path)) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }

  const fs::path& path() const { return path_; }
  void release() { path_.clear(); }

 private:
  fs::path path_;
};

// ".NAME." for the save file NAME: the start of every temporary file a save of it makes.
// Built by appending: GCC 12 reports a false -Wrestrict for `"." + std::string&&` at -O3.
std::string temporary_prefix(const fs::path& path) {
  std::string prefix(1, '.');
  prefix.append(path.filename().string());
  prefix.push_back('.');
  return prefix;
}

constexpr std::string_view kTemporarySuffix = "XXXXXX";  // replaced by mkostemp

// A save killed between creating its temporary file and the rename leaves the file behind.
// Only regular files named exactly like a temporary of this save file are removed; failing
// to remove one does not fail the save that has just succeeded.
void remove_leftover_temporaries(const fs::path& directory, const std::string& prefix) {
  std::error_code ec;
  for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const bool named_like_one =
        name.size() == prefix.size() + kTemporarySuffix.size() && name.starts_with(prefix) &&
        std::all_of(
            name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(), [](char c) {
              return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            });
    std::error_code type_error;
    if (named_like_one && it->is_regular_file(type_error) && !it->is_symlink(type_error)) {
      ::unlink(it->path().c_str());
    }
  }
}

}  // namespace

void save_player_data_file(const fs::path& path, const PlayerData& record,
                           const SaveFileSettings& settings) {
  const std::vector<std::uint8_t> bytes = write_player_data(record, settings.library_name);
  if (bytes.size() > settings.max_file_bytes) {
    throw std::invalid_argument("the record needs " + std::to_string(bytes.size()) +
                                " bytes, above the save file limit of " +
                                std::to_string(settings.max_file_bytes));
  }
  if (!path.has_filename()) fail("save file path names no file", path, EINVAL);

  const fs::path directory = path.has_parent_path() ? path.parent_path() : fs::path(".");
  // Same directory, so the rename cannot cross file systems.
  const std::string prefix = temporary_prefix(path);
  std::string pattern = (directory / prefix).string();
  pattern.append(kTemporarySuffix);
  const int raw_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (raw_fd < 0) fail("cannot create a temporary file beside", path, errno);
  FileDescriptor fd(raw_fd);
  TemporaryFile temporary{fs::path(pattern)};

  write_all(fd.get(), bytes, temporary.path());
  if (::fsync(fd.get()) != 0) fail("cannot flush", temporary.path(), errno);
  fd.close(temporary.path());

  if (::rename(temporary.path().c_str(), path.c_str()) != 0) fail("cannot replace", path, errno);
  temporary.release();
  sync_directory(directory);
  remove_leftover_temporaries(directory, prefix);
}

std::optional<PlayerData> load_player_data_file(const fs::path& path,
                                                const SaveFileSettings& settings) {
  // Non-blocking, so that a FIFO or a device at the path cannot stall the open.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) {
    if (errno == ENOENT) return std::nullopt;
    fail("cannot open save file", path, errno);
  }
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) fail("cannot inspect save file", path, errno);
  if (!S_ISREG(status.st_mode)) fail("save file is not a regular file", path, EINVAL);

  // One byte past the limit tells an oversize file from one that fills it exactly, whatever
  // size the file claims.
  std::vector<std::uint8_t> bytes(settings.max_file_bytes + 1);
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      fail("cannot read save file", path, errno);
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  if (filled > settings.max_file_bytes) {
    throw SaveFileError(settings.max_file_bytes,
                        "expected the end of the file within the save file limit of " +
                            std::to_string(settings.max_file_bytes) + " bytes");
  }
  bytes.resize(filled);
  return read_player_data(bytes);
}

}  // namespace velmaro
