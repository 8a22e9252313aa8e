#include "platform/backends/sdl/machine_limits.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace velmaro {
namespace {

constexpr std::uint64_t kBytesPerMb = 1024 * 1024;

// A limit file's value in bytes; nullopt for "max", an unreadable file or a limit so large
// that it means none (cgroup v1 writes the largest page-aligned number for no limit).
std::optional<std::uint64_t> read_limit(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string text;
  if (!in || !(in >> text) || text == "max") return std::nullopt;
  std::uint64_t bytes = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), bytes);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if (bytes >= (std::uint64_t{1} << 62)) return std::nullopt;
  return bytes;
}

// The lowest limit in `file_name` from `group` up to the root of `hierarchy`.
std::optional<std::uint64_t> lowest_limit(const std::filesystem::path& hierarchy,
                                          std::string_view group, const char* file_name) {
  std::optional<std::uint64_t> lowest;
  std::filesystem::path relative = std::filesystem::path(group).relative_path();
  while (true) {
    // A group name from the kernel never climbs out of the hierarchy; one that tries is ignored.
    if (relative.lexically_normal().string().starts_with("..")) return std::nullopt;
    if (const auto limit = read_limit(hierarchy / relative / file_name))
      lowest = std::min(lowest.value_or(*limit), *limit);
    if (relative.empty()) break;
    relative = relative.parent_path();
  }
  return lowest;
}

}  // namespace

std::optional<int> affinity_processor_count() {
#ifdef __EMSCRIPTEN__
  return std::nullopt;  // a web page runs on what the browser gives it, with no affinity to read
#else
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) != 0) return std::nullopt;
  const int count = CPU_COUNT(&set);
  if (count <= 0) return std::nullopt;
  return count;
#endif
}

std::optional<int> cgroup_memory_limit_mb(std::string_view proc_self_cgroup,
                                          const std::filesystem::path& cgroup_root) {
  std::optional<std::uint64_t> lowest;
  auto take = [&](std::optional<std::uint64_t> limit) {
    if (limit) lowest = std::min(lowest.value_or(*limit), *limit);
  };
  std::istringstream lines{std::string(proc_self_cgroup)};
  std::string line;
  // Each line is "ID:CONTROLLERS:PATH"; v2's unified hierarchy has ID 0 and no controllers.
  while (std::getline(lines, line)) {
    const auto first = line.find(':');
    const auto second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string id = line.substr(0, first);
    const std::string controllers = line.substr(first + 1, second - first - 1);
    const std::string group = line.substr(second + 1);
    if (id == "0" && controllers.empty()) {
      // Mounted at the root alone, or beside the v1 hierarchies as "unified".
      take(lowest_limit(cgroup_root, group, "memory.max"));
      take(lowest_limit(cgroup_root / "unified", group, "memory.max"));
      continue;
    }
    std::istringstream names(controllers);
    for (std::string name; std::getline(names, name, ',');)
      if (name == "memory")
        take(lowest_limit(cgroup_root / "memory", group, "memory.limit_in_bytes"));
  }
  if (!lowest) return std::nullopt;
  return static_cast<int>(std::max<std::uint64_t>(1, *lowest / kBytesPerMb));
}

std::optional<int> own_cgroup_memory_limit_mb() {
  std::ifstream in("/proc/self/cgroup");
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return cgroup_memory_limit_mb(text.str(), "/sys/fs/cgroup");
}

}  // namespace velmaro
