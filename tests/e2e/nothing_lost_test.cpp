// Progress is never lost: not to a second game on the same data directory, not to a kill
// between a watched ad and its credit, not to a disk that fills during play.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/store/store.h"
#include "tests/e2e/playthrough.h"
#include "tests/support/stored_value.h"

namespace velmaro::testing {
namespace {

using json = nlohmann::json;
using ::testing::HasSubstr;

// The first bundle on the street out of the home's door, then the second.
const std::string kFirstBundle = "move Player 956 20.5 830\nseconds 0.5\n";
const std::string kSecondBundle = "move Player 956 20.5 850\nseconds 0.5\n";

TEST_F(Playthrough, ASecondGameOnTheSameDataDirectoryIsRefusedAndTheFirstKeepsItsProgress) {
  HeadlessGame first(options());
  ASSERT_TRUE(first.start());
  run(first, kIntoTheCity + kFirstBundle);

  try {
    HeadlessGame second(options());
    ADD_FAILURE() << "the second game started";
  } catch (const StoreError& error) {
    EXPECT_THAT(error.what(), HasSubstr(data_dir().string()));
    EXPECT_THAT(error.what(),
                HasSubstr("in use by another game (process " + std::to_string(::getpid())));
  }

  run(first, kSecondBundle);
  EXPECT_EQ(first.finish(), 0);
  EXPECT_EQ(test_support::stored_int(data_dir(), "Int"), 2000);
  EXPECT_EQ(test_support::stored_int(data_dir(), "aaa1"), 1);
}

TEST_F(Playthrough, AKillBetweenAWatchedAdAndItsCreditPaysTheRewardAtTheNextStartOnce) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    HeadlessGame game(options());
    game.start();
    // Watched and closed; its credit is 0.6 s later, and the game dies 0.1 s in.
    run(game, kIntoTheCity + "press RewardButton\nframes 2\nad close\nframes 6\n");
    ::raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(test_support::stored_int(data_dir(), "RewardsDue"), 1);
  EXPECT_EQ(test_support::stored_int(data_dir(), "Int"), 0);

  const json paid = play(kIntoTheCity);
  EXPECT_EQ(paid["wallet"]["balance"], 1000);
  EXPECT_EQ(paid["prefs"]["ints"]["RewardsDue"], 0);
  const json again = play(kIntoTheCity);
  EXPECT_EQ(again["wallet"]["balance"], 1000);
}

// A small file system of its own for the data directory, which a test can fill: a tmpfs,
// where this process may mount one (root, or the capability to mount).
class SmallDisk {
 public:
  explicit SmallDisk(const std::filesystem::path& dir) : dir_(dir) {
    std::filesystem::create_directories(dir_);
    if (::mount("velmaro-test", dir_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=4m") == 0) {
      mounted_ = true;
    } else {
      why_not_ = std::strerror(errno);
    }
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why_not() const { return why_not_; }

  // Writes a filler file until the file system has not one byte left.
  void fill() {
    std::FILE* filler = std::fopen((dir_ / "filler").c_str(), "wb");
    ASSERT_NE(filler, nullptr);
    std::setvbuf(filler, nullptr, _IONBF, 0);
    const std::string block(4096, 'f');
    for (std::size_t size : {std::size_t{4096}, std::size_t{1}})
      while (std::fwrite(block.data(), 1, size, filler) == size) {
      }
    std::fclose(filler);
  }
  void free_space() { std::filesystem::remove(dir_ / "filler"); }

 private:
  std::filesystem::path dir_;
  bool mounted_ = false;
  std::string why_not_;
};

TEST_F(Playthrough, ADiskThatFillsInPlayIsRetriedAndSavedWhenSpaceReturns) {
  SmallDisk disk(data_dir());
  if (!disk.mounted())
    GTEST_SKIP() << "no tmpfs can be mounted here to fill (" << disk.why_not() << ")";
  {
    HeadlessGame game(options());
    ASSERT_TRUE(game.start());
    run(game, kIntoTheCity);
    disk.fill();
    run(game, kFirstBundle);
    EXPECT_EQ(game.dump()["wallet"]["balance"], 1000);
    EXPECT_TRUE(game.saving_fails());
    EXPECT_THAT(game.dump()["status"].get<std::string>(), HasSubstr("Progress not saved"));
    EXPECT_EQ(test_support::stored_int(data_dir(), "Int"), 0);

    // Quitting now loses the bundle: it says so and fails.
    log_.clear();
    EXPECT_EQ(game.finish(), 1);
    const auto errors = log_.messages("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("progress not saved"));
    EXPECT_THAT(errors[0], HasSubstr(data_dir().string()));

    // Space comes back: the next retry, a few seconds on, saves it.
    disk.free_space();
    run(game, "seconds " + std::to_string(SqlitePreferences::kRetrySeconds + 0.5) + "\n");
    EXPECT_FALSE(game.saving_fails());
    EXPECT_EQ(game.dump()["status"], "");
    EXPECT_EQ(test_support::stored_int(data_dir(), "Int"), 1000);
    EXPECT_EQ(game.finish(), 0);
  }
  EXPECT_EQ(play(kIntoTheCity)["wallet"]["balance"], 1000);
}

}  // namespace
}  // namespace velmaro::testing
