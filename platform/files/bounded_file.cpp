#include "platform/files/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace velmaro {
namespace {

[[noreturn]] void refuse(std::string_view shown, const std::string& what) {
  throw FileReadError(std::string(shown) + ": " + what);
}

std::string kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Closes the descriptor on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string read_bounded_file(const std::filesystem::path& path, std::size_t max_bytes,
                              std::string_view shown) {
  // Non-blocking, so that opening a FIFO with no writer returns at once; the type check
  // below then refuses it.
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) refuse(shown, std::string("cannot be read (") + std::strerror(errno) + ")");
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0)
    refuse(shown, std::string("cannot be read (") + std::strerror(errno) + ")");
  if (!S_ISREG(info.st_mode)) refuse(shown, "is " + kind_of(info.st_mode) + ", not a file");
  const auto too_large = [&] {
    refuse(shown, "is larger than the limit of " + std::to_string(max_bytes) + " bytes");
  };
  if (static_cast<std::uintmax_t>(info.st_size) > max_bytes) too_large();

  // The file may grow while it is read: read at most one byte past the limit to notice.
  std::string text(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t used = 0;
  for (;;) {
    if (used == text.size()) {
      if (text.size() > max_bytes) too_large();
      text.resize(std::min(max_bytes + 1, std::max<std::size_t>(text.size() * 2, 4096)));
    }
    const ssize_t got = ::read(fd.get(), text.data() + used, text.size() - used);
    if (got < 0) {
      if (errno == EINTR) continue;
      refuse(shown, std::string("cannot be read (") + std::strerror(errno) + ")");
    }
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  if (used > max_bytes) too_large();
  text.resize(used);
  return text;
}

}  // namespace velmaro
