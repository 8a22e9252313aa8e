// What this process may use of the machine, as opposed to what the machine has: the processors
// its CPU affinity allows and the memory its control group (v2 or v1) caps it at. A pinned run
// (taskset) or a container then gets the device profile of the share it really has.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace velmaro {

// The number of processors the process may run on, or nullopt where the system cannot tell.
std::optional<int> affinity_processor_count();

// The lowest memory limit, in MB, on the control group named in `proc_self_cgroup` (the text
// of /proc/self/cgroup) and its ancestors, read under `cgroup_root` (/sys/fs/cgroup); nullopt
// where no limit is set or none can be read.
std::optional<int> cgroup_memory_limit_mb(std::string_view proc_self_cgroup,
                                          const std::filesystem::path& cgroup_root);

// The same for this process.
std::optional<int> own_cgroup_memory_limit_mb();

}  // namespace velmaro
