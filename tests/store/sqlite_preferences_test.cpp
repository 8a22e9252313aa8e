/*
 * Checks SqlitePreferences on real database files in temporary directories, looking both at what
 * the getters return and at what is left on disk. Many tests set and save values in an inner
 * scope, let it close the store and open the same directory again, so that the second part reads
 * the file and not memory. A separate RawDb connection edits or locks the database behind the
 * store, which shows what a save writes and how a blocked one recovers. The damage tests plant a
 * bad file, then expect one logged error, the old file set aside and an empty working store.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <fstream>
#include <map>
#include <regex>
#include <thread>

#include "platform/store/store.h"
#include "tests/store/store_files.h"
#include "tests/store/store_test_support.h"

namespace velmaro {
namespace {

namespace fs = std::filesystem;
using store_test::LogCapture;
using store_test::TempDir;
using ::testing::HasSubstr;

using store_test::names_matching;
using store_test::RawDb;
using store_test::read_file;
using store_test::snapshot;
using store_test::write_file;
// Matches the main file that was set aside but not its companions: a test below expects one match
// where the same name with "-wal" and "-shm" added also exists.
const std::string& kDamagedName = store_test::kDamagedName;

TEST(SqlitePreferences, OpensAFreshStoreInANewNestedDirectory) {
  TempDir tmp;
  const fs::path dir = tmp.path() / "a" / "b";
  LogCapture log;
  auto prefs = SqlitePreferences::open(dir);
  EXPECT_TRUE(fs::is_regular_file(dir / "prefs.sqlite"));
  EXPECT_EQ(prefs->file(), dir / "prefs.sqlite");
  EXPECT_EQ(prefs->get_int("Int"), 0);
  EXPECT_EQ(prefs->get_int("Int", -4), -4);
  EXPECT_EQ(prefs->get_string("LevelName"), "");
  EXPECT_EQ(prefs->get_string("LevelName", "City"), "City");
  // The four reads above used missing keys, and reading with a default must not create them.
  EXPECT_FALSE(prefs->has_key("Int"));
  EXPECT_TRUE(prefs->all_ints().empty());
  EXPECT_TRUE(prefs->all_strings().empty());
  EXPECT_TRUE(log.errors().empty());
  RawDb raw(dir / "prefs.sqlite");
  EXPECT_EQ(raw.text("PRAGMA journal_mode"), "wal");
  // An automatic index for a primary key would be listed in sqlite_schema too, so the exact match
  // also shows that the tables have none.
  EXPECT_EQ(
      raw.text("SELECT group_concat(name) FROM (SELECT name FROM sqlite_schema ORDER BY name)"),
      "ints,strings");
  // The writability probe leaves nothing behind.
  EXPECT_TRUE(names_matching(dir, R"(\.prefs-write-probe)").empty());
}

TEST(SqlitePreferences, SavedValuesSurviveReopening) {
  TempDir tmp;
  const std::string long_text(100'000, 'x');
  // Without the length of 3 the constructor would stop at the NUL and make just "a".
  const std::string with_nul("a\0b", 3);
  {
    auto prefs = SqlitePreferences::open(tmp.path());
    prefs->set_int("Int", 1'234'567);
    prefs->set_int("min", INT32_MIN);
    prefs->set_int("max", INT32_MAX);
    prefs->set_int("zero", 0);
    prefs->set_string("LevelName", "City");
    prefs->set_string("empty", "");
    prefs->set_string("unicode", "Größe \xF0\x9F\x90\x8E");
    prefs->set_string("long", long_text);
    prefs->set_string(with_nul, with_nul);
    // If keys were bound or read as C strings, this one and "a\0b" would become one row, and the
    // count of 6 strings below would fail.
    prefs->set_string("a", "plain a");
    prefs->save();
    EXPECT_EQ(prefs->commits(), 1u);
  }
  LogCapture log;
  auto prefs = SqlitePreferences::open(tmp.path());
  EXPECT_EQ(prefs->all_ints(),
            (std::map<std::string, std::int32_t>{
                {"Int", 1'234'567}, {"min", INT32_MIN}, {"max", INT32_MAX}, {"zero", 0}}));
  EXPECT_EQ(prefs->get_string("LevelName"), "City");
  EXPECT_EQ(prefs->get_string("empty", "fallback"), "");
  EXPECT_EQ(prefs->get_string("unicode"), "Größe \xF0\x9F\x90\x8E");
  EXPECT_EQ(prefs->get_string("long"), long_text);
  EXPECT_EQ(prefs->get_string(with_nul), with_nul);
  EXPECT_EQ(prefs->get_string("a"), "plain a");
  EXPECT_EQ(prefs->all_strings().size(), 6u);
  EXPECT_TRUE(log.errors().empty());
}

TEST(SqlitePreferences, ManyKeysAndRepeatedSavesKeepTheLastValues) {
  TempDir tmp;
  {
    auto prefs = SqlitePreferences::open(tmp.path());
    for (int round = 0; round < 5; ++round) {
      // Adding the round changes all 2000 values each time, so no save is skipped as unchanged.
      // "k97" goes from 970 in round 0 to 974 in round 4.
      for (int i = 0; i < 2000; ++i) prefs->set_int("k" + std::to_string(i), i * 10 + round);
      prefs->save();
    }
    EXPECT_EQ(prefs->commits(), 5u);
  }
  auto prefs = SqlitePreferences::open(tmp.path());
  ASSERT_EQ(prefs->all_ints().size(), 2000u);
  for (int i = 0; i < 2000; i += 97) EXPECT_EQ(prefs->get_int("k" + std::to_string(i)), i * 10 + 4);
}

// Closing a store does not save it: the new value of "Int" and the new key "ind1" are dropped when
// the inner scope ends.
TEST(SqlitePreferences, ValuesWrittenAfterTheLastSaveAreNotKept) {
  TempDir tmp;
  {
    auto prefs = SqlitePreferences::open(tmp.path());
    prefs->set_int("Int", 1);
    prefs->save();
    prefs->set_int("Int", 2);
    prefs->set_int("ind1", 1);
    EXPECT_EQ(prefs->get_int("Int"), 2);  // values live in memory between saves
  }
  auto prefs = SqlitePreferences::open(tmp.path());
  EXPECT_EQ(prefs->get_int("Int"), 1);
  EXPECT_FALSE(prefs->has_key("ind1"));
}

TEST(SqlitePreferences, IntsAndStringsAreSeparateNamespaces) {
  TempDir tmp;
  {
    auto prefs = SqlitePreferences::open(tmp.path());
    prefs->set_int("k", 5);
    prefs->set_string("k", "five");
    prefs->set_string("s", "text");
    EXPECT_EQ(prefs->get_int("s", 9), 9);
    prefs->save();
  }
  auto prefs = SqlitePreferences::open(tmp.path());
  EXPECT_EQ(prefs->get_int("k"), 5);
  EXPECT_EQ(prefs->get_string("k"), "five");
  // has_key() covers both kinds, so a key that exists as a string alone is found.
  EXPECT_TRUE(prefs->has_key("s"));
  EXPECT_EQ(prefs->get_int("s", 9), 9);
  EXPECT_EQ(prefs->all_ints(), (std::map<std::string, std::int32_t>{{"k", 5}}));
  EXPECT_EQ(prefs->all_strings(),
            (std::map<std::string, std::string>{{"k", "five"}, {"s", "text"}}));
}

TEST(SqlitePreferences, WritingZeroToAMissingKeyCreatesIt) {
  TempDir tmp;
  auto prefs = SqlitePreferences::open(tmp.path());
  // A missing key already reads as 0, so comparing with get_int() would see no change and lose
  // this write. set_int() has to tell a missing key from a stored zero.
  prefs->set_int("aaa", 0);
  EXPECT_TRUE(prefs->has_key("aaa"));
  EXPECT_TRUE(prefs->has_unsaved_changes());
  prefs->save();
  EXPECT_EQ(prefs->commits(), 1u);
  EXPECT_FALSE(prefs->has_unsaved_changes());
}

TEST(SqlitePreferences, UnchangedWritesThenSaveTouchNoFile) {
  TempDir tmp;
  auto prefs = SqlitePreferences::open(tmp.path());
  const auto keys = store_test::wallet_keys();
  for (const auto& key : keys) prefs->set_int(key, 0);
  prefs->set_int("Int", 25'000);
  prefs->set_string("LevelName", "City");
  prefs->save();
  ASSERT_EQ(prefs->commits(), 1u);

  const auto before = snapshot(tmp.path());
  // Longer than the file system's timestamp granularity, so any write would show.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  for (int frame = 0; frame < 100; ++frame) {
    for (const auto& key : keys) prefs->set_int(key, prefs->get_int(key));
    prefs->set_string("LevelName", "City");
    // Checked before save(), so the setters themselves must notice the equal values; a successful
    // save would clear the flag anyway.
    EXPECT_FALSE(prefs->has_unsaved_changes());
    prefs->save();
  }
  EXPECT_EQ(prefs->commits(), 1u);
  EXPECT_EQ(snapshot(tmp.path()), before);
}

TEST(SqlitePreferences, SaveWritesOnlyTheKeysThatChanged) {
  TempDir tmp;
  {
    auto prefs = SqlitePreferences::open(tmp.path());
    prefs->set_int("a", 1);
    prefs->set_int("b", 1);
    prefs->set_string("s", "one");
    prefs->save();
    // Behind the store's back: if save() rewrote everything, these would be overwritten.
    RawDb raw(prefs->file());
    raw.exec("UPDATE ints SET value = 100 WHERE key = 'a'");
    raw.exec("UPDATE strings SET value = 'outside' WHERE key = 's'");
    // "b" is the one key pending at this save. If "a" were written as well, it would go from 100
    // back to 1.
    prefs->set_int("b", 2);
    prefs->save();
  }
  auto prefs = SqlitePreferences::open(tmp.path());
  EXPECT_EQ(prefs->get_int("a"), 100);
  EXPECT_EQ(prefs->get_int("b"), 2);
  EXPECT_EQ(prefs->get_string("s"), "outside");
}

TEST(SqlitePreferences, AValueChangedAndChangedBackBeforeASaveIsStored) {
  TempDir tmp;
  {
    auto prefs = SqlitePreferences::open(tmp.path());
    prefs->set_int("Int", 1);
    prefs->save();
    prefs->set_int("Int", 2);
    // This returns the key to the value in the file while it is still unsaved. The 3 that follows
    // must reach the next save all the same.
    prefs->set_int("Int", 1);
    prefs->set_int("Int", 3);
    prefs->save();
  }
  EXPECT_EQ(SqlitePreferences::open(tmp.path())->get_int("Int"), 3);
}

TEST(SqlitePreferences, KeysAreDataNotSql) {
  TempDir tmp;
  const std::vector<std::string> keys = {
      "'); DROP TABLE ints; --", "a'b", "\"quoted\"", "%s%n", "?1", "", "key with spaces", "ints"};
  {
    auto prefs = SqlitePreferences::open(tmp.path());
    int i = 0;
    for (const auto& key : keys) {
      // The keys get the numbers 1 to 8, so two keys mixed up show as wrong values.
      prefs->set_int(key, ++i);
      prefs->set_string(key, key);
    }
    prefs->save();
  }
  LogCapture log;
  auto prefs = SqlitePreferences::open(tmp.path());
  int i = 0;
  for (const auto& key : keys) {
    EXPECT_EQ(prefs->get_int(key), ++i) << key;
    EXPECT_EQ(prefs->get_string(key), key);
  }
  EXPECT_TRUE(log.errors().empty());
}

// How a store file can be found damaged or unreadable. `make` leaves the bad file in dir.
struct DamageCase {
  // Becomes the suffix of the GoogleTest name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  void (*make)(const fs::path& dir);
  const char* reason;  // a part of the logged reason
  bool keeps_bytes;    // the kept-aside file is a byte copy of what was there
};

// The 3000 keys make the file many pages long, which the cases that cut it to 3 pages or overwrite
// its middle depend on. Returning closes the store, and closing the last connection moves the WAL
// into the main file, so callers can edit that file alone.
void make_valid_store(const fs::path& dir) {
  auto prefs = SqlitePreferences::open(dir);
  for (int i = 0; i < 3000; ++i) prefs->set_int("key" + std::to_string(i), i);
  prefs->set_string("LevelName", "City");
  prefs->save();
}

const DamageCase kDamageCases[] = {
    {"Garbage",
     [](const fs::path& dir) { write_file(dir / "prefs.sqlite", std::string(8192, 'Z')); },
     "not a database", true},
    {"SqliteHeaderThenGarbage",
     [](const fs::path& dir) {
       // SQLite's magic is 16 bytes, 15 characters and a NUL, hence the explicit length. The file
       // passes a look at its first bytes and has to be rejected by what follows them.
       write_file(dir / "prefs.sqlite",
                  std::string("SQLite format 3\0", 16) + std::string(8192, '\x7f'));
     },
     "", true},
    {"TruncatedStore",
     [](const fs::path& dir) {
       make_valid_store(dir);
       // Keeps 3 pages of 4096 bytes, 12288 in all: the header is intact, but most of the pages
       // behind it are gone.
       fs::resize_file(dir / "prefs.sqlite", 3 * 4096);
     },
     "", true},
    {"ForeignDatabase",
     [](const fs::path& dir) {
       RawDb raw(dir / "prefs.sqlite");
       raw.exec("CREATE TABLE people(name TEXT)");
     },
     "another program", true},
    {"OtherApplicationId",
     [](const fs::path& dir) {
       make_valid_store(dir);
       // 42 is 0x2a, the form expected in the log. The temporary connection closes with this
       // statement, before the test reads the file's bytes.
       RawDb(dir / "prefs.sqlite").exec("PRAGMA application_id = 42");
     },
     "application id 0x2a", true},
    {"OlderSchemaVersion",
     [](const fs::path& dir) {
       make_valid_store(dir);
       // SQLite also reports 0 when no version was ever set. Such a store is set aside like a
       // damaged one, not upgraded.
       RawDb(dir / "prefs.sqlite").exec("PRAGMA user_version = 0");
     },
     "schema version 0", true},
    {"WrongTableShape",
     [](const fs::path& dir) {
       make_valid_store(dir);
       RawDb raw(dir / "prefs.sqlite");
       // The application id, the schema version and the table names stay right, so the fault shows
       // only when the columns are used.
       raw.exec("DROP TABLE ints");
       raw.exec("CREATE TABLE ints(a, b, c)");
     },
     "no such column", false},
};

void PrintTo(const DamageCase& c, std::ostream* out) {
  *out << c.name;
}

class DamagedStore : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedStore, IsLoggedKeptAsideAndReplacedByAnEmptyStore) {
  const DamageCase& c = GetParam();
  TempDir tmp;
  c.make(tmp.path());
  const fs::path file = tmp.path() / "prefs.sqlite";
  const std::string bytes = fs::is_regular_file(file) ? read_file(file) : std::string();

  LogCapture log;
  std::unique_ptr<SqlitePreferences> prefs;
  ASSERT_NO_THROW(prefs = SqlitePreferences::open(tmp.path()));
  EXPECT_TRUE(prefs->all_ints().empty());
  EXPECT_TRUE(prefs->all_strings().empty());

  const auto errors = log.errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr(file.string()));
  EXPECT_THAT(errors[0], HasSubstr("kept aside as"));
  EXPECT_THAT(errors[0], HasSubstr(c.reason));

  const auto aside = names_matching(tmp.path(), kDamagedName);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr(aside[0]));
  if (c.keeps_bytes) {
    EXPECT_EQ(read_file(tmp.path() / aside[0]), bytes);
  }

  // The replacement is a working store.
  prefs->set_int("Int", 77);
  prefs->save();
  prefs.reset();
  LogCapture again;
  EXPECT_EQ(SqlitePreferences::open(tmp.path())->get_int("Int"), 77);
  EXPECT_TRUE(again.errors().empty());
  // Still one file: the second start accepted the replacement and set nothing more aside.
  EXPECT_EQ(names_matching(tmp.path(), kDamagedName).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedStore, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqlitePreferences, ADamagedStoreTakesItsCompanionFilesAside) {
  TempDir tmp;
  write_file(tmp.path() / "prefs.sqlite", std::string(4096, 'Z'));
  write_file(tmp.path() / "prefs.sqlite-wal", "wal bytes");
  write_file(tmp.path() / "prefs.sqlite-shm", "shm bytes");
  LogCapture log;
  auto prefs = SqlitePreferences::open(tmp.path());
  const auto aside = names_matching(tmp.path(), kDamagedName);
  ASSERT_EQ(aside.size(), 1u);
  // SQLite looks for a WAL under the database's name plus "-wal", so the moved files must share
  // the new name to stay a pair. Left behind, the WAL would sit next to the new database.
  EXPECT_EQ(read_file(tmp.path() / (aside[0] + "-wal")), "wal bytes");
  // The -shm is SQLite's index of the WAL, rebuilt by any connection: moved, not preserved.
  EXPECT_TRUE(fs::exists(tmp.path() / (aside[0] + "-shm")));
  EXPECT_EQ(log.errors().size(), 1u);
}

TEST(SqlitePreferences, ADamagedStoreKeepsItsWalAsFound) {
  TempDir tmp;
  const fs::path damaged_dir = tmp.path() / "damaged";
  fs::create_directory(damaged_dir);
  make_valid_store(tmp.path());
  {
    // A store killed after a save: its last transaction is still in the WAL.
    auto prefs = SqlitePreferences::open(tmp.path());
    prefs->set_int("key1", -1);
    prefs->save();
    // Both copies must be made while prefs is open, because closing the last connection
    // checkpoints the WAL and deletes it.
    fs::copy_file(tmp.path() / "prefs.sqlite", damaged_dir / "prefs.sqlite");
    fs::copy_file(tmp.path() / "prefs.sqlite-wal", damaged_dir / "prefs.sqlite-wal");
  }
  // Overwrite the middle of the file, pages the WAL does not hold.
  std::string bytes = read_file(damaged_dir / "prefs.sqlite");
  ASSERT_GT(bytes.size(), 8 * 4096u);
  // The first 2 pages, with the header, stay intact. As the file has more than 8 pages, its half
  // lies beyond page 4, so at least 2 whole pages are overwritten.
  std::fill(bytes.begin() + 2 * 4096, bytes.begin() + bytes.size() / 2, '\x55');
  write_file(damaged_dir / "prefs.sqlite", bytes);
  const std::string wal = read_file(damaged_dir / "prefs.sqlite-wal");
  ASSERT_FALSE(wal.empty());

  LogCapture log;
  auto prefs = SqlitePreferences::open(damaged_dir);
  EXPECT_TRUE(prefs->all_ints().empty());
  const auto aside = names_matching(damaged_dir, kDamagedName);
  ASSERT_EQ(aside.size(), 1u);
  // Both files must be as found: a checkpoint during the failed open would have copied WAL pages
  // into the damaged file.
  EXPECT_EQ(read_file(damaged_dir / aside[0]), bytes);
  EXPECT_EQ(read_file(damaged_dir / (aside[0] + "-wal")), wal);
  ASSERT_EQ(log.errors().size(), 1u);
}

TEST(SqlitePreferences, TwoDamagedStoresInOneSecondAreBothKept) {
  TempDir tmp;
  LogCapture log;
  write_file(tmp.path() / "prefs.sqlite", "first damaged file, long enough to be no database");
  SqlitePreferences::open(tmp.path()).reset();
  write_file(tmp.path() / "prefs.sqlite", "second damaged file, long enough to be no database");
  SqlitePreferences::open(tmp.path()).reset();
  // The name holds the time to the second, so a second file in the same second needs the optional
  // number. Two names without one match as well, in case the clock ticks between the opens.
  const auto aside = names_matching(tmp.path(), R"(prefs\.sqlite\.\d{8}-\d{6}(-\d+)?\.damaged)");
  ASSERT_EQ(aside.size(), 2u);
  std::vector<std::string> contents = {read_file(tmp.path() / aside[0]),
                                       read_file(tmp.path() / aside[1])};
  std::sort(contents.begin(), contents.end());
  EXPECT_THAT(contents[0], HasSubstr("first"));
  EXPECT_THAT(contents[1], HasSubstr("second"));
  EXPECT_EQ(log.errors().size(), 2u);
}

TEST(SqlitePreferences, AnEmptyFileIsAFreshStore) {
  TempDir tmp;
  // SQLite takes a file of zero bytes as an empty database, so there is nothing to set aside.
  write_file(tmp.path() / "prefs.sqlite", "");
  LogCapture log;
  auto prefs = SqlitePreferences::open(tmp.path());
  EXPECT_TRUE(log.errors().empty());
  EXPECT_TRUE(names_matching(tmp.path(), kDamagedName).empty());
  prefs->set_int("Int", 1);
  prefs->save();
  EXPECT_EQ(prefs->commits(), 1u);
}

// Passes when open() throws a StoreError that names the directory and contains part. Another
// exception type is not caught here and fails the calling test.
void expect_store_error(const fs::path& dir, const std::string& part) {
  try {
    SqlitePreferences::open(dir);
    ADD_FAILURE() << "no StoreError for " << dir;
  } catch (const StoreError& error) {
    EXPECT_THAT(error.what(), HasSubstr(dir.string()));
    EXPECT_THAT(error.what(), HasSubstr(part));
  }
}

TEST(SqlitePreferences, ADataDirectoryThatCannotBeCreatedIsAStoreError) {
  TempDir tmp;
  write_file(tmp.path() / "file", "x");
  expect_store_error(tmp.path() / "file" / "data", "cannot create the data directory");
}

TEST(SqlitePreferences, ADataDirectoryThatIsAFileIsAStoreError) {
  TempDir tmp;
  write_file(tmp.path() / "file", "x");
  expect_store_error(tmp.path() / "file", "file");
}

TEST(SqlitePreferences, ADataDirectoryThatCannotBeWrittenIsAStoreError) {
  TempDir tmp;
  fs::path dir;
  if (::geteuid() != 0) {
    dir = tmp.path() / "read-only";
    fs::create_directory(dir);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  } else {
    // Root writes through permission bits; sysfs refuses a new file to anyone.
    dir = "/sys";
    // Tries the same thing the store will try; if a file can be made even here, the test is
    // skipped.
    std::ofstream probe(dir / "velmaro-probe");
    if (probe) GTEST_SKIP() << "no directory here refuses root a new file";
  }
  expect_store_error(dir, "cannot write in the data directory");
  if (::geteuid() != 0) fs::permissions(dir, fs::perms::owner_all);
}

TEST(SqlitePreferences, AFailedSaveKeepsItsChangesAndIsRetriedEveryFewSeconds) {
  TempDir tmp;
  // The store's clock reads this variable by reference, so changing it passes time without
  // waiting.
  double now = 100;
  auto prefs = SqlitePreferences::open(tmp.path(), [&] { return now; });
  prefs->set_int("Int", 1);
  prefs->save();

  LogCapture log;
  {
    // Another connection holds the write lock past the store's busy timeout.
    RawDb other(prefs->file());
    // BEGIN IMMEDIATE takes the write lock at once, without a write, and keeps it until the
    // ROLLBACK.
    other.exec("BEGIN IMMEDIATE");
    prefs->set_int("Int", 2);
    prefs->set_string("LevelName", "City");
    prefs->save();
    EXPECT_TRUE(prefs->saving_fails());
    // The frames that follow do not try again at once ...
    for (int frame = 0; frame < 100; ++frame) prefs->save();
    EXPECT_EQ(prefs->failed_saves(), 1u);
    // ... but once the retry interval has passed.
    now += SqlitePreferences::kRetrySeconds;
    // The clock is now exactly kRetrySeconds past the first failure, so a retry is due on reaching
    // the interval, not after it.
    prefs->save();
    EXPECT_EQ(prefs->failed_saves(), 2u);
    EXPECT_TRUE(prefs->has_unsaved_changes());
    EXPECT_EQ(prefs->get_int("Int"), 2);
    const auto errors = log.errors();
    ASSERT_EQ(errors.size(), 1u);  // once per run of failures, not once per frame
    EXPECT_THAT(errors[0], HasSubstr(prefs->file().string()));
    EXPECT_THAT(errors[0], HasSubstr("locked"));
    other.exec("ROLLBACK");
  }
  // The second failure started a new interval, so time has to pass again although the lock is
  // gone.
  now += SqlitePreferences::kRetrySeconds;
  prefs->save();
  EXPECT_FALSE(prefs->has_unsaved_changes());
  EXPECT_FALSE(prefs->saving_fails());
  // The first save and the recovered one, which stored both pending changes together.
  EXPECT_EQ(prefs->commits(), 2u);
  EXPECT_EQ(log.messages(spdlog::level::info).size(), 1u);
  prefs.reset();
  auto reopened = SqlitePreferences::open(tmp.path());
  EXPECT_EQ(reopened->get_int("Int"), 2);
  EXPECT_EQ(reopened->get_string("LevelName"), "City");
}

TEST(SqlitePreferences, SaveNowTriesAtOnceAfterAFailure) {
  TempDir tmp;
  double now = 0;
  auto prefs = SqlitePreferences::open(tmp.path(), [&] { return now; });
  LogCapture log;
  {
    RawDb other(prefs->file());
    other.exec("BEGIN IMMEDIATE");
    prefs->set_int("Int", 5);
    prefs->save();
    // The clock has not moved since the failed save(), so another save() would not try. save_now()
    // ignores the interval, and its failure is counted as the second.
    EXPECT_FALSE(prefs->save_now());
    EXPECT_EQ(prefs->failed_saves(), 2u);
    other.exec("ROLLBACK");
  }
  EXPECT_TRUE(prefs->save_now());
  EXPECT_EQ(prefs->commits(), 1u);
}

TEST(SqlitePreferences, WalletStepsAfterTheFirstCommitNothing) {
  TempDir tmp;
  auto prefs = SqlitePreferences::open(tmp.path());
  const auto keys = store_test::wallet_keys();
  // A fresh store: the first step writes all 34 keys with 0.
  for (const auto& key : keys) prefs->set_int(key, prefs->get_int(key));
  // The missing keys read as 0, and writing that back created them, so this save has work to do.
  prefs->save();
  EXPECT_EQ(prefs->commits(), 1u);
  EXPECT_EQ(prefs->all_ints().size(), 34u);
  for (int frame = 0; frame < 1000; ++frame) {
    for (const auto& key : keys) prefs->set_int(key, prefs->get_int(key));
    prefs->save();
  }
  EXPECT_EQ(prefs->commits(), 1u);
  // One real change, from 0 to 1, gives exactly one more commit.
  prefs->set_int("aaa", 1);
  prefs->save();
  EXPECT_EQ(prefs->commits(), 2u);
}

}  // namespace
}  // namespace velmaro
