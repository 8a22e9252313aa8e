// SqlitePreferences: the values live in a Values table in memory; save() writes the dirty
// entries in one transaction. The file holds two WITHOUT ROWID tables, ints and strings, and
// is marked with an application id and a schema version so a foreign file is never taken
// for a store.
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <spdlog/spdlog.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/store/store.h"
#include "platform/store/value_table.h"

namespace velmaro {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kApplicationId = 0x564C5052;  // "VLPR"
constexpr std::int64_t kSchemaVersion = 1;
// A save that finds the file locked by another process waits at most this long, then fails
// and is retried by the next save; the frame never stalls for longer.
constexpr int kBusyTimeoutMs = 100;
// Unreadable rows listed one per log line; the rest are counted.
constexpr std::size_t kBadRowsLogged = 10;

// {0} is kApplicationId, {1} kSchemaVersion.
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE ints(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE strings(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;"
    "PRAGMA application_id = {0};"
    "PRAGMA user_version = {1};"
    "COMMIT;";
constexpr const char* kPutInt =
    "INSERT INTO ints(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kPutString =
    "INSERT INTO strings(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

// Why opening or using the file failed: an SQLite result code and a sentence.
struct SqliteFailure {
  int code;
  std::string reason;
};

// The system's own reason, when there is one, tells "disk I/O error" apart: a full disk, a
// missing permission, a directory where a file should be.
std::string system_reason(sqlite3* db) {
  const int error = db ? sqlite3_system_errno(db) : 0;
  return error != 0 ? fmt::format(" ({})", std::strerror(error)) : std::string();
}

[[noreturn]] void fail(sqlite3* db, int rc, std::string_view what) {
  const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  throw SqliteFailure{rc, fmt::format("{}: {}{}", what, message, system_reason(db))};
}

[[noreturn]] void damaged(std::string reason) {
  throw SqliteFailure{SQLITE_CORRUPT, std::move(reason)};
}

// Only these failures prove the content damaged: not a database, a failed integrity check,
// or statements that our schema would run failing. Everything else (I/O errors, a full disk,
// a read-only file, a WAL that cannot be opened, locks, memory) says nothing about the file,
// so the file is left exactly as it was.
bool proves_damage(int code) {
  switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_ERROR:
      return true;
    default:
      return false;
  }
}

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    if (rc != SQLITE_OK) fail(db, rc, fmt::format("preparing \"{}\"", sql));
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// The one-row result of a pragma or query, as text (empty when there is no row).
std::string query_text(sqlite3* db, const char* sql) {
  Statement stmt(db, sql);
  int rc = sqlite3_step(stmt.get());
  if (rc == SQLITE_DONE) return {};
  if (rc != SQLITE_ROW) fail(db, rc, sql);
  const unsigned char* text = sqlite3_column_text(stmt.get(), 0);
  return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

std::int64_t query_int(sqlite3* db, const char* sql) {
  Statement stmt(db, sql);
  int rc = sqlite3_step(stmt.get());
  if (rc != SQLITE_ROW) fail(db, rc, sql);
  return sqlite3_column_int64(stmt.get(), 0);
}

void exec(sqlite3* db, const char* sql) {
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) fail(db, rc, sql);
}

std::string column_string(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
              : std::string();
}

// The rows the store can read, as SQL over the columns key and value. A row that fails it
// (a blob key, a text, real, NULL or 2^40 value in ints, a non-text value in strings) is
// logged, reads as the default and is removed once a copy of the file is kept.
constexpr const char* kGoodIntRow =
    "typeof(key) = 'text' AND typeof(value) = 'integer' AND "
    "value BETWEEN -2147483648 AND 2147483647";
constexpr const char* kGoodStringRow = "typeof(key) = 'text' AND typeof(value) = 'text'";

// Text from the file as it may appear in a log line: at most kExcerptBytes, in quotes, with
// quotes, backslashes and every byte outside printable ASCII escaped, so no stored byte can
// break the line or the log's encoding.
constexpr std::size_t kExcerptBytes = 40;

std::string quoted_excerpt(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size() && i < kExcerptBytes; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      out += fmt::format("\\x{:02X}", c);
    }
  }
  out += text.size() > kExcerptBytes ? "\"..." : "\"";
  return out;
}

std::string describe_column(sqlite3_stmt* stmt, int column) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
      return fmt::format("the integer {}", sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
      return fmt::format("the real {}", sqlite3_column_double(stmt, column));
    case SQLITE_TEXT:
      return "the text " + quoted_excerpt(column_string(stmt, column));
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, column));
      const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt, column));
      std::string hex;
      for (std::size_t i = 0; i < size && i < kExcerptBytes / 2; ++i) {
        hex += fmt::format("{:02x}", bytes[i]);
      }
      return fmt::format("the blob x'{}'{}", hex, size > kExcerptBytes / 2 ? "..." : "");
    }
    default:
      return "NULL";
  }
}

// Reads "SELECT key, value, <good row> FROM <table>": good rows go to load(stmt), the others
// are described in bad.
template <class Load>
void read_table(sqlite3* db, const std::string& sql, std::string_view kind,
                std::vector<std::string>& bad, Load&& load) {
  Statement stmt(db, sql.c_str());
  for (;;) {
    int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_DONE) return;
    if (rc != SQLITE_ROW) fail(db, rc, sql);
    if (sqlite3_column_int(stmt.get(), 2) == 1) {
      load(stmt.get());
      continue;
    }
    const std::string key = sqlite3_column_type(stmt.get(), 0) == SQLITE_TEXT
                                ? quoted_excerpt(column_string(stmt.get(), 0))
                                : describe_column(stmt.get(), 0);
    bad.push_back(fmt::format("{} key {} holds {}", kind, key, describe_column(stmt.get(), 1)));
  }
}

std::string utc_stamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &tm);
  return buffer;
}

bool exists_any(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

constexpr const char* kCompanions[] = {"", "-wal", "-shm", "-journal"};

// file.<stamp>[-n].damaged, a name that neither it nor any of its companions takes yet.
std::string aside_name(const fs::path& file) {
  const std::string stamp = utc_stamp();
  for (int n = 1;; ++n) {
    std::string base = fmt::format("{}.{}", file.string(), stamp);
    if (n > 1) base += fmt::format("-{}", n);
    base += ".damaged";
    bool taken = false;
    for (const char* suffix : kCompanions) taken = taken || exists_any(base + suffix);
    if (!taken) return base;
  }
}

// Moves file and its companions to file.<stamp>[-n].damaged(-wal|-shm|-journal) and returns
// the new name of the main file. Nothing is ever deleted.
fs::path keep_aside(const fs::path& file) {
  const std::string base = aside_name(file);
  for (const char* suffix : kCompanions) {
    const std::string from = file.string() + suffix;
    if (!exists_any(from)) continue;
    std::error_code ec;
    fs::rename(from, base + suffix, ec);
    if (ec) {
      throw StoreError(fmt::format("cannot move the damaged preference store {} aside to {}: {}",
                                   from, base + suffix, ec.message()));
    }
  }
  return base;
}

// Copies file and its WAL, as found, to file.<stamp>[-n].damaged(-wal) and returns the
// copy's name. A copy that fails (a full disk) is removed again and throws SqliteFailure.
fs::path copy_aside(const fs::path& file) {
  const std::string base = aside_name(file);
  for (const char* suffix : {"", "-wal"}) {
    const std::string from = file.string() + suffix;
    if (!exists_any(from)) continue;
    std::error_code ec;
    fs::copy_file(from, base + suffix, ec);
    if (ec) {
      const std::string reason =
          fmt::format("cannot copy {} to {}: {}", from, base + suffix, ec.message());
      for (const char* made : {"", "-wal"}) fs::remove(base + made, ec);
      throw SqliteFailure{SQLITE_IOERR, reason};
    }
  }
  return base;
}

// The store's files must be regular files (or links to them) where they exist: a directory,
// FIFO or device in their place is no damage to set aside but a mistake to report.
void require_regular_files(const fs::path& file) {
  for (const char* suffix : kCompanions) {
    const fs::path path = file.string() + suffix;
    if (!exists_any(path)) continue;
    std::error_code ec;
    if (!fs::is_regular_file(fs::status(path, ec))) {
      throw StoreError(fmt::format(
          "the preference store's file {} is not a regular file; move it out of the way",
          path.string()));
    }
  }
}

void require_writable_directory(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    throw StoreError(
        fmt::format("cannot create the data directory {}: {}", dir.string(), ec.message()));
  }
  if (!fs::is_directory(dir, ec)) {
    throw StoreError(fmt::format("the data directory {} is not a directory", dir.string()));
  }
  // Only a real write tells: permissions, read-only mounts and quotas all show here.
  // One fixed name: a process killed here leaves at most this one file behind.
  const fs::path probe = dir / ".prefs-write-probe";
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    throw StoreError(fmt::format("cannot write in the data directory {}: {}", dir.string(),
                                 std::strerror(errno)));
  }
  ::close(fd);
  ::unlink(probe.c_str());
}

}  // namespace

struct SqlitePreferences::Impl {
  Impl(fs::path path, Clock now) : file(std::move(path)), clock(std::move(now)) {}
  ~Impl() { close(); }

  // Opens the file, makes or checks its schema and loads every value. Throws SqliteFailure.
  void open_file();
  // open_file, and when it fails for a reason that is no damage, closes the file and removes
  // again whatever of the store's files it created, so every file is as it was.
  void open_file_or_restore();
  void load_values();
  void close();
  void save();
  bool write_dirty(std::string& reason);
  std::int64_t read_data_version();
  // The first changed key whose row another program changed since the store last read or
  // wrote it, or empty when none did.
  std::string key_changed_elsewhere();

  fs::path file;
  Clock clock;
  std::unique_ptr<DataDirLock> lock;
  sqlite3* db = nullptr;
  std::unique_ptr<Statement> begin, commit, rollback, put_int, put_string, data_version;
  std::unique_ptr<Statement> read_int, read_string;
  // PRAGMA data_version as of the last read or commit: it changes only when another
  // connection commits.
  std::int64_t known_data_version = 0;
  // Another program committed since the values were read: they are never written over it.
  bool overtaken = false;
  double next_retry = 0;
  store_detail::Values values;
  std::uint64_t commits = 0;
  std::uint64_t failed_saves = 0;
  std::uint64_t failure_streak = 0;
};

void SqlitePreferences::Impl::open_file() {
  int rc = sqlite3_open_v2(
      file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) fail(db, rc, "opening");
  // Until the file is known good, closing must not checkpoint a WAL into it or delete the
  // WAL: a damaged store is kept aside as it was found.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // SQLite falls back to reading a file it may not write; the game would then play a whole
  // session that it cannot keep.
  if (sqlite3_db_readonly(db, "main") == 1) {
    throw SqliteFailure{SQLITE_READONLY,
                        "the file is read-only; make it writable for this user to play"};
  }

  // Everything up to the journal mode only reads: a file that is set aside, or left for a
  // newer game, is exactly the file as found. The first read: a file that is no database
  // fails here.
  const std::int64_t application_id = query_int(db, "PRAGMA application_id");
  const std::int64_t version = query_int(db, "PRAGMA user_version");
  const bool fresh = application_id == 0 && version == 0;
  if (fresh) {
    if (query_int(db, "SELECT count(*) FROM sqlite_schema") != 0) {
      damaged("a database of another program (no Velmaro application id)");
    }
  } else if (application_id != kApplicationId) {
    damaged(fmt::format("a database of another program (application id {:#x})", application_id));
  } else if (version > kSchemaVersion) {
    throw SqliteFailure{
        SQLITE_CANTOPEN,
        fmt::format("it was written by a newer version of the game (store version {}; this game "
                    "reads version {}); play it with the newer game",
                    version, kSchemaVersion)};
  } else if (version != kSchemaVersion) {
    damaged(fmt::format("schema version {}, this build reads {}", version, kSchemaVersion));
  }
  const std::string check = query_text(db, "PRAGMA quick_check");
  if (check != "ok") damaged(fmt::format("integrity check: {}", check));

  const std::string mode = query_text(db, "PRAGMA journal_mode = WAL");
  // A file system that cannot hold the WAL's shared index keeps the old mode: no fault of
  // the file's content.
  if (mode != "wal") {
    throw SqliteFailure{SQLITE_IOERR,
                        fmt::format("the journal mode stays \"{}\", not \"wal\"", mode)};
  }
  exec(db, "PRAGMA synchronous = FULL");
  if (fresh) exec(db, fmt::format(kCreateSchema, kApplicationId, kSchemaVersion).c_str());

  load_values();

  begin = std::make_unique<Statement>(db, "BEGIN IMMEDIATE");
  commit = std::make_unique<Statement>(db, "COMMIT");
  rollback = std::make_unique<Statement>(db, "ROLLBACK");
  put_int = std::make_unique<Statement>(db, kPutInt);
  put_string = std::make_unique<Statement>(db, kPutString);
  data_version = std::make_unique<Statement>(db, "PRAGMA data_version");
  read_int = std::make_unique<Statement>(db, "SELECT value FROM ints WHERE key = ?1");
  read_string = std::make_unique<Statement>(db, "SELECT value FROM strings WHERE key = ?1");
  known_data_version = read_data_version();
  // Known good: closing may checkpoint the WAL into the file and remove it again.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

void SqlitePreferences::Impl::load_values() {
  std::vector<std::string> bad;
  read_table(db, fmt::format("SELECT key, value, {} FROM ints", kGoodIntRow), "integer", bad,
             [&](sqlite3_stmt* row) {
               values.ints.load(column_string(row, 0),
                                static_cast<std::int32_t>(sqlite3_column_int64(row, 1)));
             });
  read_table(db, fmt::format("SELECT key, value, {} FROM strings", kGoodStringRow), "string", bad,
             [&](sqlite3_stmt* row) {
               values.strings.load(column_string(row, 0), column_string(row, 1));
             });
  if (bad.empty()) return;

  // The copy comes first: the rows are removed only once the file as found is kept.
  const fs::path copy = copy_aside(file);
  try {
    exec(db, fmt::format("BEGIN IMMEDIATE; DELETE FROM ints WHERE NOT ({}); "
                         "DELETE FROM strings WHERE NOT ({}); COMMIT;",
                         kGoodIntRow, kGoodStringRow)
                 .c_str());
  } catch (const SqliteFailure&) {
    // Nothing was removed (closing rolls the transaction back), so the copy is not needed.
    std::error_code ec;
    for (const char* suffix : {"", "-wal"}) fs::remove(copy.string() + suffix, ec);
    throw;
  }
  const std::size_t shown = std::min(bad.size(), kBadRowsLogged);
  for (std::size_t i = 0; i < shown; ++i) {
    spdlog::error("Preference store {}: {}, which the store cannot read; it reads as the default",
                  file.string(), bad[i]);
  }
  spdlog::error(
      "Preference store {}: {} unreadable row(s){} removed, every other value kept; the file as "
      "found is copied to {}",
      file.string(), bad.size(),
      bad.size() > shown ? fmt::format(" ({} not listed)", bad.size() - shown) : "", copy.string());
}

void SqlitePreferences::Impl::open_file_or_restore() {
  bool existed[std::size(kCompanions)];
  for (std::size_t i = 0; i < std::size(kCompanions); ++i) {
    existed[i] = exists_any(file.string() + kCompanions[i]);
  }
  try {
    open_file();
  } catch (const SqliteFailure& failure) {
    close();
    if (!proves_damage(failure.code)) {
      for (std::size_t i = 0; i < std::size(kCompanions); ++i) {
        std::error_code ec;
        if (!existed[i]) fs::remove(file.string() + kCompanions[i], ec);
      }
    }
    throw;
  }
}

void SqlitePreferences::Impl::close() {
  begin.reset();
  commit.reset();
  rollback.reset();
  put_int.reset();
  put_string.reset();
  data_version.reset();
  read_int.reset();
  read_string.reset();
  if (db) sqlite3_close(db);
  db = nullptr;
}

namespace {

// Steps a statement that returns no rows and resets it; true when it ran to the end.
bool run(sqlite3_stmt* stmt) {
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE;
}

bool bind_text(sqlite3_stmt* stmt, int index, const std::string& text) {
  return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) ==
         SQLITE_OK;
}

}  // namespace

std::int64_t SqlitePreferences::Impl::read_data_version() {
  sqlite3_stmt* stmt = data_version->get();
  const std::int64_t version =
      sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
  sqlite3_reset(stmt);
  return version;
}

namespace {

// What the file holds for key through a "SELECT value ... WHERE key = ?1" statement: false
// when it holds no row.
template <class T>
bool read_row(sqlite3_stmt* stmt, const std::string& key, T& value) {
  sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  const bool found = sqlite3_step(stmt) == SQLITE_ROW;
  if (found) {
    if constexpr (std::is_same_v<T, std::string>) {
      value = column_string(stmt, 0);
    } else {
      value = static_cast<T>(sqlite3_column_int64(stmt, 0));
    }
  }
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return found;
}

}  // namespace

std::string SqlitePreferences::Impl::key_changed_elsewhere() {
  std::string changed;
  auto check = [&](sqlite3_stmt* stmt, std::string_view kind) {
    return [&changed, stmt, kind](const std::string& key, const auto* stored) {
      std::remove_cvref_t<decltype(*stored)> now{};
      const bool found = read_row(stmt, key, now);
      if (found == (stored != nullptr) && (!found || now == *stored)) return true;
      changed = fmt::format("the {} key {}", kind, quoted_excerpt(key));
      return false;
    };
  };
  if (values.ints.for_each_dirty_stored(check(read_int->get(), "integer")))
    values.strings.for_each_dirty_stored(check(read_string->get(), "string"));
  return changed;
}

bool SqlitePreferences::Impl::write_dirty(std::string& reason) {
  auto failed = [&](std::string_view what) {
    reason = fmt::format("{}: {}{}", what, sqlite3_errmsg(db), system_reason(db));
    return false;
  };
  if (!run(begin->get())) return failed("beginning the transaction");
  // Inside the write transaction nobody else can commit: what is seen now holds until ours.
  const std::int64_t version = read_data_version();
  if (version != known_data_version) {
    const std::string key = key_changed_elsewhere();
    if (!key.empty()) {
      overtaken = true;
      reason = fmt::format(
          "another program changed {} in the file since this game read it; this game's changes "
          "are not written over it, and stay unsaved",
          key);
      return false;
    }
    known_data_version = version;
  }
  // Keys and values are bound as parameters, never spliced into SQL. SQLITE_STATIC is safe:
  // the strings live in the table and do not change before the statement is reset.
  const bool ints_ok = values.ints.for_each_dirty([&](const std::string& key, std::int32_t value) {
    sqlite3_stmt* stmt = put_int->get();
    if (bind_text(stmt, 1, key) && sqlite3_bind_int(stmt, 2, value) == SQLITE_OK && run(stmt)) {
      return true;
    }
    failed(fmt::format("writing integer key {}", quoted_excerpt(key)));
    return false;
  });
  if (!ints_ok) return false;
  const bool strings_ok =
      values.strings.for_each_dirty([&](const std::string& key, const std::string& value) {
        sqlite3_stmt* stmt = put_string->get();
        if (bind_text(stmt, 1, key) && bind_text(stmt, 2, value) && run(stmt)) return true;
        failed(fmt::format("writing string key {}", quoted_excerpt(key)));
        return false;
      });
  if (!strings_ok) return false;
  if (!run(commit->get())) return failed("committing");
  return true;
}

void SqlitePreferences::Impl::save() {
  if (overtaken) {
    ++failed_saves;
    return;
  }
  std::string reason;
  const bool ok = write_dirty(reason);
  sqlite3_clear_bindings(put_int->get());
  sqlite3_clear_bindings(put_string->get());
  if (ok) {
    values.mark_clean();
    ++commits;
    if (failure_streak > 0) {
      spdlog::info("Preference store {} saved again after {} failed saves", file.string(),
                   failure_streak);
      failure_streak = 0;
    }
    return;
  }
  if (!sqlite3_get_autocommit(db)) run(rollback->get());
  ++failed_saves;
  next_retry = clock() + kRetrySeconds;
  // One message per run of failures, not one per frame.
  if (failure_streak++ == 0) {
    spdlog::error("Saving the preference store {} failed ({}); the changes stay in memory{}",
                  file.string(), reason,
                  overtaken ? "" : " and saving is tried again every few seconds");
  }
}

std::unique_ptr<SqlitePreferences> SqlitePreferences::open(const fs::path& data_dir, Clock clock) {
  if (!clock) {
    clock = [] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
          .count();
    };
  }
  require_writable_directory(data_dir);
  // Before the store's files are even looked at: another game may be writing them.
  auto lock = std::make_unique<DataDirLock>(data_dir);
  auto impl = std::make_unique<Impl>(data_dir / kFileName, clock);
  require_regular_files(impl->file);
  try {
    impl->open_file_or_restore();
  } catch (const SqliteFailure& failure) {
    if (!proves_damage(failure.code)) {
      throw StoreError(fmt::format("cannot open the preference store {}: {}; it was left as it was",
                                   impl->file.string(), failure.reason));
    }
    const fs::path aside = keep_aside(impl->file);
    spdlog::error(
        "The preference store {} is damaged or unreadable ({}); kept aside as {} and replaced by "
        "an empty store",
        impl->file.string(), failure.reason, aside.string());
    impl = std::make_unique<Impl>(data_dir / kFileName, clock);
    try {
      impl->open_file_or_restore();
    } catch (const SqliteFailure& again) {
      throw StoreError(fmt::format("cannot create the preference store {}: {}", impl->file.string(),
                                   again.reason));
    }
  }
  impl->lock = std::move(lock);
  return std::unique_ptr<SqlitePreferences>(new SqlitePreferences(std::move(impl)));
}

SqlitePreferences::SqlitePreferences(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SqlitePreferences::~SqlitePreferences() = default;

std::int32_t SqlitePreferences::get_int(std::string_view key, std::int32_t fallback) const {
  return impl_->values.get_int(key, fallback);
}
std::string SqlitePreferences::get_string(std::string_view key, std::string_view fallback) const {
  return impl_->values.get_string(key, fallback);
}
bool SqlitePreferences::has_key(std::string_view key) const {
  return impl_->values.has_key(key);
}
void SqlitePreferences::set_int(std::string_view key, std::int32_t value) {
  impl_->values.ints.set(key, value);
}
void SqlitePreferences::set_string(std::string_view key, std::string_view value) {
  impl_->values.strings.set(key, value);
}

void SqlitePreferences::save() {
  // The every-frame case: nothing changed, no SQLite call.
  if (!impl_->values.dirty()) return;
  // After a failure, not every frame: a full disk is not hammered at the frame rate.
  if (impl_->failure_streak > 0 && impl_->clock() < impl_->next_retry) return;
  impl_->save();
}

bool SqlitePreferences::save_now() {
  if (impl_->values.dirty()) impl_->save();
  return !impl_->values.dirty();
}

std::map<std::string, std::int32_t> SqlitePreferences::all_ints() const {
  return impl_->values.ints.all();
}
std::map<std::string, std::string> SqlitePreferences::all_strings() const {
  return impl_->values.strings.all();
}
const fs::path& SqlitePreferences::file() const {
  return impl_->file;
}
bool SqlitePreferences::has_unsaved_changes() const {
  return impl_->values.dirty();
}
bool SqlitePreferences::saving_fails() const {
  return impl_->failure_streak > 0 && impl_->values.dirty();
}
std::uint64_t SqlitePreferences::commits() const {
  return impl_->commits;
}
std::uint64_t SqlitePreferences::failed_saves() const {
  return impl_->failed_saves;
}

}  // namespace velmaro
