// Looking at store files behind the store's back: a raw SQLite connection, file contents,
// the names in a data directory and a snapshot of them.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace velmaro::store_test {

namespace fs = std::filesystem;

// A second, raw connection to a store file, to look behind the store's back.
class RawDb {
 public:
  explicit RawDb(const fs::path& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << sqlite3_errmsg(db_);
    sqlite3_busy_timeout(db_, 1000);
  }
  ~RawDb() { sqlite3_close(db_); }
  void exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << (error ? error : "?");
    }
    sqlite3_free(error);
  }
  // The first column of the first row, as text.
  std::string text(const std::string& sql) {
    std::string out;
    sqlite3_exec(
        db_, sql.c_str(),
        [](void* to, int, char** values, char**) {
          if (values[0]) *static_cast<std::string*>(to) = values[0];
          return 1;  // the first row is enough
        },
        &out, nullptr);
    return out;
  }

 private:
  sqlite3* db_ = nullptr;
};

inline std::string read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void write_file(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Every entry of the directory whose name matches, e.g. the kept-aside files.
inline std::vector<std::string> names_matching(const fs::path& dir, const std::string& pattern) {
  std::vector<std::string> out;
  const std::regex re(pattern);
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (std::regex_match(name, re)) out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

inline const std::string kDamagedName = R"(prefs\.sqlite\.\d{8}-\d{6}\.damaged)";

// Size, modification time and, for a regular file, its bytes.
struct FileState {
  std::uintmax_t size;
  std::int64_t mtime_ns;
  std::string bytes;
  bool operator==(const FileState&) const = default;
};

// The data directory's lock is no store file: every open takes it and says who holds it.
inline std::map<std::string, FileState> snapshot(const fs::path& dir) {
  std::map<std::string, FileState> out;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename() == "velmaro.lock") continue;
    struct stat st {};
    ::stat(entry.path().c_str(), &st);
    out[entry.path().filename().string()] = {
        static_cast<std::uintmax_t>(st.st_size),
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
        S_ISREG(st.st_mode) ? read_file(entry.path()) : std::string()};
  }
  return out;
}

}  // namespace velmaro::store_test
