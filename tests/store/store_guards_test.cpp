// What keeps progress from being lost to another writer: one game at a time in a data
// directory, no value written over another program's commit, and a store of a newer game
// left as it is.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/store/store.h"
#include "tests/store/store_files.h"
#include "tests/store/store_test_support.h"

namespace velmaro {
namespace {

namespace fs = std::filesystem;
using store_test::LogCapture;
using store_test::names_matching;
using store_test::RawDb;
using store_test::snapshot;
using store_test::store_error;
using store_test::TempDir;
using ::testing::HasSubstr;

TEST(StoreGuards, ASecondGameOnTheSameDataDirectoryIsRefusedAndTheFirstKeepsItsData) {
  TempDir tmp;
  auto first = SqlitePreferences::open(tmp.path());
  first->set_int("Int", 5000);
  first->save();

  // Both opens happen in this one process, so the lock has to conflict between two handles of the
  // same process too. The process number expected in the message is therefore the test's own.
  const std::string error = store_error(tmp.path());
  EXPECT_THAT(error, HasSubstr(tmp.path().string()));
  EXPECT_THAT(error, HasSubstr("in use by another game"));
  EXPECT_THAT(error, HasSubstr("process " + std::to_string(::getpid())));

  first->set_int("Int", 10000);
  first->save();
  // One commit for each of the two saves; the refused open between them neither added one nor
  // stopped the second.
  EXPECT_EQ(first->commits(), 2u);
  // The lock goes with the store object, so the first store must be gone before the next line can
  // open the directory.
  first.reset();
  EXPECT_EQ(SqlitePreferences::open(tmp.path())->get_int("Int"), 10000);
}

TEST(StoreGuards, AGameThatIsKilledLeavesTheDataDirectoryFree) {
  TempDir tmp;
  int ready[2];
  // The pipe orders the two processes: the child writes its byte only after its open has returned,
  // so the parent's attempt can't come first and take the lock itself.
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto prefs = SqlitePreferences::open(tmp.path());
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(ready[1], &byte, 1);
    ::pause();
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  EXPECT_THAT(store_error(tmp.path()), HasSubstr("process " + std::to_string(child)));
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  // SIGKILL runs no destructor in the child, so the lock must end with the process itself. The
  // wait above makes sure the child has ended before this open.
  EXPECT_NO_THROW(SqlitePreferences::open(tmp.path()));
}

TEST(StoreGuards, ALockFileThatIsNotARegularFileIsOneError) {
  for (const char* kind : {"directory", "fifo", "link"}) {
    SCOPED_TRACE(kind);
    TempDir tmp;
    const fs::path lock = tmp.path() / "velmaro.lock";
    if (kind == std::string("directory")) {
      fs::create_directory(lock);
    } else if (kind == std::string("fifo")) {
      // A fifo opened for reading or writing alone normally blocks until the other end is opened,
      // which nothing does here; the store has to report the error without hanging.
      ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0);
    } else {
      // The link's target doesn't exist, so an open that followed the link and created the file
      // would leave "elsewhere" behind, which the last check rules out.
      fs::create_symlink(tmp.path() / "elsewhere", lock);
    }
    const std::string error = store_error(tmp.path());
    EXPECT_THAT(error, HasSubstr(lock.string()));
    EXPECT_THAT(error, HasSubstr("not a regular file"));
    // The lock is judged before the database is created, so a refused open leaves no store file.
    EXPECT_FALSE(fs::exists(tmp.path() / "prefs.sqlite"));
    EXPECT_FALSE(fs::exists(tmp.path() / "elsewhere"));
  }
}

TEST(StoreGuards, AValueAnotherProgramCommittedIsNeverWrittenOver) {
  TempDir tmp;
  auto prefs = SqlitePreferences::open(tmp.path());
  prefs->set_int("Int", 100);
  prefs->set_int("ind1", 0);
  prefs->save();

  LogCapture log;
  // The temporary connection closes at the end of this statement, with 5100 committed while the
  // store still remembers 100.
  RawDb(prefs->file()).exec("UPDATE ints SET value = 5100 WHERE key = 'Int'");
  prefs->set_int("Int", 150);  // computed from the 100 read before
  prefs->set_int("ind1", 1);
  prefs->save();
  EXPECT_TRUE(prefs->saving_fails());
  EXPECT_FALSE(prefs->save_now());
  // Two attempts failed, the save and the save_now, but the conflict is logged once.
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_THAT(log.errors()[0], HasSubstr("another program changed the integer key \"Int\""));
  prefs.reset();
  auto reopened = SqlitePreferences::open(tmp.path());
  EXPECT_EQ(reopened->get_int("Int"), 5100);
  // Nobody else touched this key, yet its 1 wasn't stored either: a conflict on one key holds back
  // the whole save.
  EXPECT_EQ(reopened->get_int("ind1"), 0);
}

TEST(StoreGuards, AStoreOfANewerGameIsRefusedAndLeftAsItWas) {
  TempDir tmp;
  {
    auto prefs = SqlitePreferences::open(tmp.path());
    prefs->set_int("Int", 250'000);
    prefs->save();
  }
  RawDb(tmp.path() / "prefs.sqlite").exec("PRAGMA user_version = 2");
  // Taken after the version was raised, so the refused open is the only thing that can make a
  // difference. A changed time, byte or extra file would show; the lock file is left out.
  const auto before = snapshot(tmp.path());
  LogCapture log;
  const std::string error = store_error(tmp.path());
  EXPECT_THAT(error, HasSubstr((tmp.path() / "prefs.sqlite").string()));
  EXPECT_THAT(error, HasSubstr("newer version of the game (store version 2; this game reads "
                               "version 1)"));
  EXPECT_THAT(error, HasSubstr("left as it was"));
  EXPECT_EQ(snapshot(tmp.path()), before);
  // A newer store isn't a damaged one, so it must not be moved aside under a damaged name.
  EXPECT_TRUE(names_matching(tmp.path(), store_test::kDamagedName).empty());
  EXPECT_TRUE(log.errors().empty());
}

}  // namespace
}  // namespace velmaro
