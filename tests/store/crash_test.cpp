// Kills a child process with SIGKILL at varied instants of a write-and-save loop, many times,
// and checks after each kill that the store opens and holds exactly one completed save.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <regex>

#include "platform/store/store.h"
#include "tests/store/store_test_support.h"

namespace velmaro {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::vector<std::string>& counter_keys() {
  static const std::vector<std::string> keys = {"Int", "ind1", "ind2", "ind3", "aaa", "aaa29"};
  return keys;
}

// The child: from the stored counter on, writes counter + 1 to every key (and as text to
// "LevelName"), saves, and reports the saved value on the pipe. Never returns.
[[noreturn]] void write_and_save_forever(const fs::path& dir, int report_fd) {
  try {
    auto prefs = SqlitePreferences::open(dir);
    std::int32_t value = prefs->get_int("Int");
    for (int i = 0; i < 10'000'000; ++i) {
      ++value;
      for (const auto& key : counter_keys()) prefs->set_int(key, value);
      prefs->set_string("LevelName", std::to_string(value));
      prefs->save();
      if (prefs->has_unsaved_changes()) _exit(5);  // a failed save
      if (::write(report_fd, &value, sizeof value) != sizeof value) _exit(6);
    }
  } catch (...) {
    _exit(4);
  }
  _exit(3);
}

// Blocks until the pipe has data or timeout; false on timeout.
bool wait_readable(int fd, int timeout_ms) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, timeout_ms) > 0;
}

// Reads every report left in the pipe (the writer is dead); returns the last one, or -1.
std::int32_t last_report(int fd) {
  std::int32_t last = -1;
  std::int32_t value = 0;
  while (::read(fd, &value, sizeof value) == sizeof value) last = value;
  return last;
}

TEST(SqlitePreferencesCrash, AKillAtAnyInstantLeavesExactlyOneCompletedSave) {
  constexpr int kMaxKills = 80;
  constexpr int kMinKills = 20;
  const auto budget = std::chrono::seconds(4);
  store_test::TempDir tmp;
  const fs::path dir = tmp.path() / "data";
  std::mt19937 rng(20261223);

  std::int32_t verified = 0;  // the value the store held after the previous kill
  int kills = 0;
  int kills_before_first_save = 0;
  const auto start = Clock::now();
  while (kills < kMaxKills && (kills < kMinKills || Clock::now() - start < budget)) {
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      write_and_save_forever(dir, fds[1]);
    }
    ::close(fds[1]);

    // Every fourth kill comes early, often inside open(); the others after the first
    // completed save, at a random instant of the loop.
    if (kills % 4 == 0) {
      ::usleep(std::uniform_int_distribution<int>(0, 3000)(rng));
    } else {
      ASSERT_TRUE(wait_readable(fds[0], 5000)) << "the child reported no save";
      ::usleep(std::uniform_int_distribution<int>(0, 8000)(rng));
    }
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended by itself with status " << WEXITSTATUS(status);
    ++kills;
    const std::int32_t reported = last_report(fds[0]);
    ::close(fds[0]);
    if (reported < 0) ++kills_before_first_save;

    store_test::LogCapture log;
    auto prefs = SqlitePreferences::open(dir);
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    const std::int32_t value = prefs->get_int("Int");
    for (const auto& key : counter_keys()) {
      ASSERT_EQ(prefs->get_int(key), value) << "key " << key << " after kill " << kills;
    }
    const std::string text = value == 0 ? "" : std::to_string(value);
    ASSERT_EQ(prefs->get_string("LevelName"), text) << "after kill " << kills;
    // The last reported save is kept; the save in flight at the kill may or may not be.
    const std::int32_t floor = reported >= 0 ? reported : verified;
    ASSERT_GE(value, floor) << "after kill " << kills;
    ASSERT_LE(value, floor + 1) << "after kill " << kills;
    verified = value;
  }
  for (const auto& entry : fs::directory_iterator(dir)) {
    EXPECT_THAT(entry.path().filename().string(), ::testing::Not(::testing::HasSubstr("damaged")));
  }
  EXPECT_GE(kills, kMinKills);
  // The loop made real progress: most kills came after several completed saves.
  EXPECT_GT(verified, kills);
  std::printf("%d kills (%d before the first save), %d saves survived, %.2f s\n", kills,
              kills_before_first_save, verified,
              std::chrono::duration<double>(Clock::now() - start).count());
}

}  // namespace
}  // namespace velmaro
