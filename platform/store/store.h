// The preference store (velmaro::Preferences, platform/services/preferences.h) and its errors.
//
// Index of this file:
//   StoreError          the data directory or the store cannot be used at all
//   DataDirLock         one game at a time in a data directory
//   SqlitePreferences   the game's store: prefs.sqlite in the data directory
//   MemoryPreferences   the same semantics in memory, for other components' unit tests
//
// Semantics shared by both implementations:
//   - Integers and strings are two separate namespaces: set_int("k", ..) and set_string("k", ..)
//     hold two values side by side; get_int reads only integers, get_string only strings, and
//     has_key is true when either namespace holds the key. all_ints / all_strings list each one.
//   - A write that stores the value already held changes nothing. Writing any value to a key
//     not held yet (0 included) creates the key, which is a change.
//   - save() writes the keys changed since the last successful save. A save with nothing
//     changed costs a branch: no SQLite call, no file touched.
//   - Not thread-safe: the game calls the store from the main thread only.
//   - Destruction does not save; whatever was written after the last save() is dropped.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/services/preferences.h"

namespace velmaro {

// Thrown by SqlitePreferences::open when the data directory cannot be created or written, or
// when the store in it cannot be opened, written or made. The message names the directory (or file)
// and the reason; the game's main turns it into exit status 1.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Held for a game's whole life: a second game on the same data directory would overwrite the
// first one's progress with values it read before the first one saved. An advisory lock on
// <data_dir>/velmaro.lock, which the system releases when the holder ends in any way (a kill
// included), so it can never be left stuck.
class DataDirLock {
 public:
  static constexpr const char* kFileName = "velmaro.lock";

  // Throws StoreError naming the directory and the game that holds it, or why the lock file
  // cannot be used (not a regular file, not writable).
  explicit DataDirLock(const std::filesystem::path& data_dir);
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

 private:
  std::filesystem::path file_;
  int fd_ = -1;
};

// The persistent store, kept in <data_dir>/prefs.sqlite (SQLite, WAL, synchronous FULL).
// Every save() that has changes is one transaction: a process killed at any instant leaves
// the values of the last completed save.
//
// What open() finds:
//   - A file whose content is proven damaged (not a database, a failed integrity check, a
//     schema or application id not this store's) is logged at error level, moved aside as
//     prefs.sqlite.YYYYmmdd-HHMMSS.damaged (UTC; its -wal, -shm and -journal companions follow
//     it, e.g. prefs.sqlite.YYYYmmdd-HHMMSS.damaged-wal) and replaced by an empty store.
//   - Rows it cannot read (a key that is not text, an integer row holding anything but a
//     32-bit integer, a string row holding no text) are logged with their key and read as the
//     default; the file as found is copied aside under the same kind of name, then those rows
//     are removed. Every other value is kept.
//   - Anything that says nothing about the content (an I/O error, a full disk, a read-only
//     file, a store file or WAL that is not a regular file, a lock) leaves every file as it
//     was and throws StoreError.
//   - A store written by a newer game (a schema version above this one's) is no damage
//     either: it throws StoreError and stays as it was, for the newer game to play.
// Everything the store touches, the check of a foreign or damaged file included, comes after
// that file was read as it is: nothing is changed before a file is set aside.
// A save that fails later (disk full, file locked by another process) is logged, keeps its
// changes in memory and is retried by a later save() once kRetrySeconds have passed on the
// store's clock; the file keeps the last saved values. A file that another program committed
// to since the store read it is never written over with those stale values: every later
// save fails, and the changes stay unsaved.
class SqlitePreferences final : public Preferences {
 public:
  static constexpr const char* kFileName = "prefs.sqlite";
  static constexpr double kRetrySeconds = 2.0;
  // Seconds on any steady clock; the game passes its unscaled game time.
  using Clock = std::function<double()>;

  // Opens or creates the store in data_dir, creating the directory (and its parents) if
  // needed, and locks the directory for the store's life (DataDirLock). Throws StoreError
  // when data_dir cannot be created, written or locked. Without a clock the store uses the
  // system's steady clock.
  static std::unique_ptr<SqlitePreferences> open(const std::filesystem::path& data_dir,
                                                 Clock clock = {});

  ~SqlitePreferences() override;
  SqlitePreferences(const SqlitePreferences&) = delete;
  SqlitePreferences& operator=(const SqlitePreferences&) = delete;

  std::int32_t get_int(std::string_view key, std::int32_t fallback = 0) const override;
  std::string get_string(std::string_view key, std::string_view fallback = {}) const override;
  bool has_key(std::string_view key) const override;
  void set_int(std::string_view key, std::int32_t value) override;
  void set_string(std::string_view key, std::string_view value) override;
  void save() override;
  std::map<std::string, std::int32_t> all_ints() const override;
  std::map<std::string, std::string> all_strings() const override;

  // Saves at once, whenever the last failure was; true when nothing is left unsaved.
  bool save_now();

  const std::filesystem::path& file() const;  // <data_dir>/prefs.sqlite
  bool has_unsaved_changes() const;           // something was changed since the last save
  bool saving_fails() const;                  // the last save failed and its changes wait
  std::uint64_t commits() const;              // transactions save() committed since open
  std::uint64_t failed_saves() const;         // saves that failed since open

 private:
  struct Impl;
  explicit SqlitePreferences(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// The store's semantics with nothing on disk. save() counts: every call, and the calls that
// had changes to write (the ones SqlitePreferences would commit).
class MemoryPreferences final : public Preferences {
 public:
  MemoryPreferences();
  ~MemoryPreferences() override;
  MemoryPreferences(const MemoryPreferences&) = delete;
  MemoryPreferences& operator=(const MemoryPreferences&) = delete;

  std::int32_t get_int(std::string_view key, std::int32_t fallback = 0) const override;
  std::string get_string(std::string_view key, std::string_view fallback = {}) const override;
  bool has_key(std::string_view key) const override;
  void set_int(std::string_view key, std::int32_t value) override;
  void set_string(std::string_view key, std::string_view value) override;
  void save() override;
  std::map<std::string, std::int32_t> all_ints() const override;
  std::map<std::string, std::string> all_strings() const override;

  bool has_unsaved_changes() const;  // something was changed since the last save
  int save_calls() const;            // save() calls
  int commits() const;               // save() calls that had changes to write

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace velmaro
