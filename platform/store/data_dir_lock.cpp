// DataDirLock: an flock on <data_dir>/velmaro.lock. The kernel drops it when the holder's last
// descriptor closes, so a game that is killed never leaves its folder locked. The file says
// who holds it (process id, command line, start time) for the error the next game shows.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include "platform/store/store.h"

namespace velmaro {
namespace {

// What the holder writes about itself is short; a bigger file is read only this far.
constexpr std::size_t kHolderBytes = 300;

// The program and its arguments, as /proc/self/cmdline holds them, NUL-separated.
std::string own_command_line() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string line(kHolderBytes / 2, '\0');
  in.read(line.data(), static_cast<std::streamsize>(line.size()));
  line.resize(static_cast<std::size_t>(in.gcount()));
  while (!line.empty() && line.back() == '\0') line.pop_back();
  for (char& c : line)
    if (c == '\0') c = ' ';
  return line;
}

std::string utc_now() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S UTC", &tm);
  return buffer;
}

// The holder's own words, bounded and with every byte outside printable ASCII dropped, so
// a file written by anything else cannot garble the error line.
std::string read_holder(int fd) {
  char buffer[kHolderBytes];
  const ssize_t got = ::pread(fd, buffer, sizeof buffer, 0);
  std::string holder;
  for (ssize_t i = 0; i < got; ++i) {
    const auto c = static_cast<unsigned char>(buffer[i]);
    if (c >= 0x20 && c < 0x7f) holder += static_cast<char>(c);
  }
  return holder.empty() ? "a game that did not say which" : holder;
}

}  // namespace

DataDirLock::DataDirLock(const std::filesystem::path& data_dir) : file_(data_dir / kFileName) {
  // O_NONBLOCK and O_NOFOLLOW: a FIFO or a link in the lock's place must not hang or
  // redirect the open; anything but a regular file is refused below.
  fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  const auto not_regular = [&] {
    return StoreError(fmt::format(
        "the data directory's lock file {} is not a regular file; move it out of the way",
        file_.string()));
  };
  if (fd_ < 0) {
    if (errno == EISDIR || errno == ELOOP) throw not_regular();
    throw StoreError(fmt::format("cannot open the data directory's lock file {}: {}",
                                 file_.string(), std::strerror(errno)));
  }
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd_);
    throw not_regular();
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    const std::string holder = error == EWOULDBLOCK ? read_holder(fd_) : std::string();
    ::close(fd_);
    if (error == EWOULDBLOCK) {
      throw StoreError(fmt::format(
          "the data directory {} is in use by another game ({}); quit that game first, or "
          "play this one with another data directory",
          data_dir.string(), holder));
    }
    throw StoreError(fmt::format("cannot lock the data directory {} ({}): {}", data_dir.string(),
                                 file_.string(), std::strerror(error)));
  }
  // Who holds it is only a courtesy to the next game: a full disk here changes nothing.
  const std::string holder =
      fmt::format("process {}: {}, since {}", ::getpid(), own_command_line(), utc_now());
  if (::ftruncate(fd_, 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(fd_, holder.data(), holder.size(), 0);
  }
}

DataDirLock::~DataDirLock() {
  // Closing releases the lock; the file stays, so a game starting meanwhile never locks a
  // file that is about to be removed.
  ::close(fd_);
}

}  // namespace velmaro
