/*
 * Checks cgroup_memory_limit_mb on a made-up cgroup tree in the temporary folder, so the result
 * does not depend on the machine's own limits. Each test writes limit files in bytes, then passes
 * the group lines as text together with the tree's root. The processor count is read from the real
 * machine, so only its lower bound is checked.
 */
#include "platform/backends/sdl/machine_limits.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>

namespace velmaro {
namespace {

class CgroupTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears what a run that ended before TearDown left under the same process id.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  void write(const std::filesystem::path& relative, const std::string& text) {
    std::filesystem::create_directories((root / relative).parent_path());
    // The unnamed stream closes at the end of the statement, so the text is in the file before a
    // test reads it.
    std::ofstream(root / relative) << text << "\n";
  }
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("velmaro-cgroup-" + std::to_string(::getpid()));
};

TEST_F(CgroupTree, V2TakesTheLowestLimitOfTheGroupAndItsAncestors) {
  write("box/memory.max", "4294967296");
  write("box/game/memory.max", "max");
  // The group's own "max" sets no limit, so the parent's counts: 4294967296 / 1048576 = 4096.
  // Below, the group's 2048 is the lower of the two.
  EXPECT_EQ(cgroup_memory_limit_mb("0::/box/game\n", root), 4096);
  write("box/game/memory.max", "2147483648");
  EXPECT_EQ(cgroup_memory_limit_mb("0::/box/game\n", root), 2048);
}

TEST_F(CgroupTree, V1ReadsTheMemoryHierarchyAndTreatsItsHugeDefaultAsNoLimit) {
  const std::string lines = "4:memory:/box\n3:cpuset:/\n0::/\n";
  write("memory/memory.limit_in_bytes", "9223372036854771712");
  // /box has no file yet, so the root's huge value is the one found.
  EXPECT_EQ(cgroup_memory_limit_mb(lines, root), std::nullopt);
  write("memory/box/memory.limit_in_bytes", "2147483648");
  EXPECT_EQ(cgroup_memory_limit_mb(lines, root), 2048);
}

TEST_F(CgroupTree, AGroupNotMountedInsideItsNamespaceFallsBackToTheRootsLimit) {
  // Inside a container the kernel names the host's group, whose folder is not there.
  write("memory/memory.limit_in_bytes", "1073741824");
  EXPECT_EQ(cgroup_memory_limit_mb("4:memory:/host/container\n", root), 1024);
}

TEST_F(CgroupTree, NoLimitBadTextOrAnEscapingPathGivesNone) {
  EXPECT_EQ(cgroup_memory_limit_mb("0::/\n", root), std::nullopt);
  write("memory.max", "lots");
  EXPECT_EQ(cgroup_memory_limit_mb("0::/\n", root), std::nullopt);
  EXPECT_EQ(cgroup_memory_limit_mb("garbage\n\n0:x\n", root), std::nullopt);
  EXPECT_EQ(cgroup_memory_limit_mb("0::/../../etc\n", root), std::nullopt);
}

TEST(MachineLimits, TheAffinityCountsAtLeastOneProcessor) {
  const auto count = affinity_processor_count();
  // Stops here when there is no count, as reading an empty optional is undefined.
  ASSERT_TRUE(count.has_value());
  EXPECT_GE(*count, 1);
}

}  // namespace
}  // namespace velmaro
