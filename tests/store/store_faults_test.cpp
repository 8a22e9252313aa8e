// The store against faults that say nothing about its content (a full disk, a read-only
// file, a WAL that is a directory) and against single rows it cannot read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "platform/store/store.h"
#include "tests/store/store_files.h"
#include "tests/store/store_test_support.h"
#include "tests/support/file_size_limit.h"

namespace velmaro {
namespace {

namespace fs = std::filesystem;
using store_test::LogCapture;
using store_test::names_matching;
using store_test::RawDb;
using store_test::snapshot;
using store_test::store_error;
using store_test::TempDir;
using test_support::FileSizeLimit;
using ::testing::HasSubstr;

// Progress worth keeping: a balance, pickups, a vehicle and the level name.
void make_progress(const fs::path& dir) {
  // The store closes when this function returns, which moves the WAL into prefs.sqlite and removes
  // the companion files, so the tests start from a single complete file.
  auto prefs = SqlitePreferences::open(dir);
  int i = 0;
  // Keys get their position as value: "ind1" is second and gets 2, "aaa29" is last and gets 34.
  // expect_progress() relies on this numbering.
  for (const auto& key : store_test::wallet_keys()) prefs->set_int(key, ++i);
  prefs->set_int("Int", 250'000);
  prefs->set_string("LevelName", "City");
  prefs->save();
}

void expect_progress(const SqlitePreferences& prefs) {
  EXPECT_EQ(prefs.get_int("Int"), 250'000);
  EXPECT_EQ(prefs.get_int("ind1"), 2);
  EXPECT_EQ(prefs.get_int("aaa29"), 34);
  EXPECT_EQ(prefs.get_string("LevelName"), "City");
}

// Every main database file SQLite opens is opened read-only, as for a file this user may
// not write (which root could write whatever its permission bits say).
class ReadOnlyDatabases {
 public:
  // Copies the default VFS, so all its other methods stay in use, and replaces the name and xOpen.
  // Registering the copy as the default sends every open that names no VFS through it.
  ReadOnlyDatabases() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "velmaro-read-only";
    vfs_.xOpen = &open;
    sqlite3_vfs_register(&vfs_, 1);
  }
  // Makes the real VFS the default again; unregistering the copy alone does not say which one
  // takes over.
  ~ReadOnlyDatabases() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
  }
  // SQLite keeps a pointer to vfs_ while it is registered, so the object must stay where it is.
  ReadOnlyDatabases(const ReadOnlyDatabases&) = delete;
  ReadOnlyDatabases& operator=(const ReadOnlyDatabases&) = delete;

 private:
  // xOpen is a C function pointer without an object, so the real VFS is kept in a static member.
  // Use one instance at a time: a nested one would take the outer copy as real_, and this function
  // would then call itself without end.
  static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* out) {
    if (flags & SQLITE_OPEN_MAIN_DB) {
      // CREATE is cleared together with READWRITE, because SQLite allows it only in combination
      // with that flag.
      flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    return real_->xOpen(real_, name, file, flags, out);
  }

  static inline sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
};

TEST(StoreFaults, AFullDiskAtStartIsOneErrorAndChangesNoFile) {
  for (const bool fresh : {false, true}) {
    SCOPED_TRACE(fresh ? "no store yet" : "a store with progress");
    TempDir tmp;
    if (!fresh) make_progress(tmp.path());
    const auto before = snapshot(tmp.path());
    LogCapture log;
    std::string error;
    {
      // The limit ends with this block, so the checks and the second start below run with space
      // available.
      const FileSizeLimit full(0);
      error = store_error(tmp.path());
    }
    EXPECT_THAT(error, HasSubstr((tmp.path() / "prefs.sqlite").string()));
    EXPECT_THAT(error, HasSubstr("left as it was"));
    // Without a store beforehand, this also means that the failed start leaves no empty
    // prefs.sqlite behind.
    EXPECT_EQ(snapshot(tmp.path()), before);
    // The error reaches the caller as an exception and is not logged as well.
    EXPECT_TRUE(log.errors().empty());
    // Space freed: the next start finds the progress.
    if (!fresh) expect_progress(*SqlitePreferences::open(tmp.path()));
  }
}

TEST(StoreFaults, AFullDiskDuringPlayKeepsTheLastSavedValues) {
  TempDir tmp;
  make_progress(tmp.path());
  LogCapture log;
  {
    auto prefs = SqlitePreferences::open(tmp.path());
    // Set after open(), which would fail under it. Being declared after prefs, it is also
    // destroyed first, so the store closes with the limit lifted.
    const FileSizeLimit full(0);
    prefs->set_int("Int", 1);
    prefs->set_string("LevelName", std::string(200'000, 'x'));  // more than the WAL holds
    prefs->save();
    EXPECT_EQ(prefs->failed_saves(), 1u);
    EXPECT_EQ(prefs->get_int("Int"), 1);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_THAT(log.errors()[0], HasSubstr("prefs.sqlite"));
  }
  auto prefs = SqlitePreferences::open(tmp.path());
  expect_progress(*prefs);
  // A full disk says nothing against the content, so the file must not be set aside as damaged.
  EXPECT_TRUE(names_matching(tmp.path(), store_test::kDamagedName).empty());
}

TEST(StoreFaults, AStoreThatCannotBeWrittenIsOneErrorBeforePlay) {
  TempDir tmp;
  make_progress(tmp.path());
  const auto before = snapshot(tmp.path());
  std::string error;
  {
    // Limited to this block, so the last line of the test opens the same store for writing again.
    const ReadOnlyDatabases read_only;
    error = store_error(tmp.path());
  }
  EXPECT_THAT(error, HasSubstr((tmp.path() / "prefs.sqlite").string()));
  EXPECT_THAT(error, HasSubstr("read-only; make it writable"));
  EXPECT_EQ(snapshot(tmp.path()), before);
  expect_progress(*SqlitePreferences::open(tmp.path()));
}

TEST(StoreFaults, AFileWithoutWritePermissionIsOneErrorBeforePlay) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes through permission bits";
  TempDir tmp;
  make_progress(tmp.path());
  const fs::path file = tmp.path() / "prefs.sqlite";
  fs::permissions(file, fs::perms::owner_read);
  EXPECT_THAT(store_error(tmp.path()), HasSubstr("read-only"));
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  expect_progress(*SqlitePreferences::open(tmp.path()));
}

TEST(StoreFaults, AStoreFileThatIsNotARegularFileIsOneErrorAndNothingMoves) {
  for (const char* name : {"prefs.sqlite-wal", "prefs.sqlite-shm", "prefs.sqlite"}) {
    SCOPED_TRACE(name);
    TempDir tmp;
    // For "prefs.sqlite" itself the directory takes the place of the store, so there can be no
    // progress to make. The companion names are free after make_progress(), since closing removed
    // those files.
    if (std::string(name) != "prefs.sqlite") make_progress(tmp.path());
    fs::create_directory(tmp.path() / name);
    const auto before = snapshot(tmp.path());
    LogCapture log;
    const std::string error = store_error(tmp.path());
    EXPECT_THAT(error, HasSubstr((tmp.path() / name).string() + " is not a regular file"));
    EXPECT_EQ(snapshot(tmp.path()), before);
    EXPECT_TRUE(log.errors().empty());
    if (std::string(name) != "prefs.sqlite") {
      fs::remove(tmp.path() / name);
      expect_progress(*SqlitePreferences::open(tmp.path()));
    }
  }
}

// One row the store cannot read, made behind its back in tables without column types.
struct BadRowCase {
  const char* name;
  const char* sql;
  const char* logged;     // a part of the row's log line
  const char* lost_int;   // the integer key that now reads as the default, if any
  bool loses_level_name;  // "LevelName" now reads as the default
};

// In the last case the quote, the line feed and the byte ff of the key must be logged as \", \x0A
// and \xFF, which keeps the message on one line.
const BadRowCase kBadRows[] = {
    {"TextInInt", "UPDATE ints SET value = 'lots' WHERE key = 'Int'",
     "integer key \"Int\" holds the text \"lots\"", "Int", false},
    {"RealInInt", "UPDATE ints SET value = 1.5 WHERE key = 'Int'",
     "integer key \"Int\" holds the real 1.5", "Int", false},
    {"TwoToTheFortiethInInt", "UPDATE ints SET value = 1099511627776 WHERE key = 'Int'",
     "integer key \"Int\" holds the integer 1099511627776", "Int", false},
    {"NullInInt", "UPDATE ints SET value = NULL WHERE key = 'Int'",
     "integer key \"Int\" holds NULL", "Int", false},
    {"BlobKey", "INSERT INTO ints VALUES(x'496e74', 7)",
     "integer key the blob x'496e74' holds the integer 7", nullptr, false},
    {"IntegerLevelName", "UPDATE strings SET value = 3 WHERE key = 'LevelName'",
     "string key \"LevelName\" holds the integer 3", nullptr, true},
    {"BlobLevelName", "UPDATE strings SET value = x'00ff' WHERE key = 'LevelName'",
     "string key \"LevelName\" holds the blob x'00ff'", nullptr, true},
    {"UnprintableKey", "INSERT INTO strings VALUES('a\"' || char(10) || x'ff', 5)",
     "string key \"a\\\"\\x0A\\xFF\" holds the integer 5", nullptr, false},
};

void PrintTo(const BadRowCase& c, std::ostream* out) {
  *out << c.name;
}

class BadRow : public ::testing::TestWithParam<BadRowCase> {};

TEST_P(BadRow, ReadsAsTheDefaultAndEveryOtherValueIsKept) {
  const BadRowCase& c = GetParam();
  TempDir tmp;
  make_progress(tmp.path());
  const fs::path file = tmp.path() / "prefs.sqlite";
  {
    RawDb raw(file);
    for (const char* table : {"ints", "strings"}) {
      // A column without a type stores a value as it is given, with no conversion. The rename lets
      // the rows be copied into a table with the old name and the same column names, which the
      // store still accepts.
      raw.exec(
          fmt::format("ALTER TABLE {0} RENAME TO old; "
                      "CREATE TABLE {0}(key PRIMARY KEY, value) WITHOUT ROWID; "
                      "INSERT INTO {0} SELECT key, value FROM old; DROP TABLE old",
                      table));
    }
    raw.exec(c.sql);
  }
  // Taken before open(), which removes the bad row, to compare with the copy later.
  const std::string found = store_test::read_file(file);

  LogCapture log;
  {
    auto prefs = SqlitePreferences::open(tmp.path());
    const auto expected_ints = [&] {
      std::map<std::string, std::int32_t> ints;
      int i = 0;
      for (const auto& key : store_test::wallet_keys()) ints[key] = ++i;
      ints["Int"] = 250'000;
      if (c.lost_int) ints.erase(c.lost_int);
      return ints;
    }();
    // Comparing the whole map catches a bad row that was let in as well as a good one that was
    // lost.
    EXPECT_EQ(prefs->all_ints(), expected_ints);
    EXPECT_EQ(prefs->get_string("LevelName", "default"), c.loses_level_name ? "default" : "City");
    const auto errors = log.errors();
    // One line for the row and one that names the copy.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0], HasSubstr(file.string()));
    EXPECT_THAT(errors[0], HasSubstr(c.logged));
    const auto copies = names_matching(tmp.path(), store_test::kDamagedName);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_THAT(errors[1], HasSubstr(copies[0]));
    // Equal bytes show that the copy was made before the row was removed.
    EXPECT_EQ(store_test::read_file(tmp.path() / copies[0]), found);
  }
  // The row is gone from the store: the next start logs nothing and copies nothing.
  LogCapture again;
  SqlitePreferences::open(tmp.path()).reset();
  EXPECT_TRUE(again.errors().empty());
  EXPECT_EQ(names_matching(tmp.path(), store_test::kDamagedName).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadRow, ::testing::ValuesIn(kBadRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StoreFaults, ABadRowThatCannotBeCopiedAsideIsOneErrorAndChangesNoFile) {
  TempDir tmp;
  make_progress(tmp.path());
  {
    RawDb raw(tmp.path() / "prefs.sqlite");
    // Makes the file larger than the limit of 64 KiB set below, so that copying it fails.
    raw.exec("INSERT INTO strings VALUES('big', '" + std::string(200'000, 'b') + "')");
    raw.exec("UPDATE ints SET value = 'lots' WHERE key = 'Int'");
  }
  const auto before = snapshot(tmp.path());
  LogCapture log;
  std::string error;
  {
    // Room for the WAL's index, not for a copy of the file.
    const FileSizeLimit nearly_full(64 * 1024);
    error = store_error(tmp.path());
  }
  EXPECT_THAT(error, HasSubstr("cannot copy"));
  // No partial copy stays behind, and the bad row is still in the store: without a complete copy
  // nothing is removed.
  EXPECT_EQ(snapshot(tmp.path()), before);
  EXPECT_TRUE(log.errors().empty());

  auto prefs = SqlitePreferences::open(tmp.path());
  // The limit is lifted, so this start makes the copy and drops the row.
  EXPECT_FALSE(prefs->has_key("Int"));
  EXPECT_EQ(prefs->get_string("LevelName"), "City");
  EXPECT_EQ(names_matching(tmp.path(), store_test::kDamagedName).size(), 1u);
}

}  // namespace
}  // namespace velmaro
