// Reads one integer from a preference store's file behind the back of the game that holds it
// open (and holds its data directory locked): a read-only connection, as another program.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace velmaro::test_support {

inline std::optional<std::int64_t> stored_int(const std::filesystem::path& data_dir,
                                              const std::string& key) {
  sqlite3* db = nullptr;
  std::optional<std::int64_t> value;
  const std::string file = (data_dir / "prefs.sqlite").string();
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM ints WHERE key = ?1", -1, &stmt, nullptr) ==
        SQLITE_OK) {
      sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int64(stmt, 0);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return value;
}

}  // namespace velmaro::test_support
