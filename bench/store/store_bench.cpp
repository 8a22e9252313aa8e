// The wallet's per-frame step (34 integer keys written, then save) on the
// SQLite store, against a naive store that rewrites and fsyncs a whole file on every save.
//   BM_WalletStepUnchanged/Sqlite   every value unchanged: the every-frame case (target <= 1 us)
//   BM_WalletStepUnchanged/Memory   the same on MemoryPreferences, for reference
//   BM_WalletStepNaiveFile          the naive store (about 0.4 ms a save)
//   BM_WalletStepOneChanged/Sqlite  the balance changed: one key written in one transaction
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/store/store.h"

namespace velmaro {
namespace {

namespace fs = std::filesystem;

// The wallet writes string literals.
constexpr std::array<std::string_view, 34> kWalletKeys = {
    "Int",   "ind1",  "ind2",  "ind3",  "aaa",   "aaa1",  "aaa2",  "aaa3",  "aaa4",
    "aaa5",  "aaa6",  "aaa7",  "aaa8",  "aaa9",  "aaa10", "aaa11", "aaa12", "aaa13",
    "aaa14", "aaa15", "aaa16", "aaa17", "aaa18", "aaa19", "aaa20", "aaa21", "aaa22",
    "aaa23", "aaa24", "aaa25", "aaa26", "aaa27", "aaa28", "aaa29"};

#ifndef VELMARO_STORE_BENCH_DIR
#define VELMARO_STORE_BENCH_DIR "/tmp/velmaro-store-bench"
#endif

// A fresh directory under VELMARO_STORE_BENCH_DIR (in the build tree), removed afterwards.
class TempDir {
 public:
  TempDir() {
    const fs::path parent = VELMARO_STORE_BENCH_DIR;
    fs::create_directories(parent);
    std::string pattern = (parent / "run-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
    fs::remove(path_.parent_path(), ec);  // only when empty
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The wallet's fields.
struct Wallet {
  std::int32_t pox = 25'000;
  std::int32_t ind[3] = {1, 0, 1};
  std::int32_t sum[30] = {};

  template <class Store>
  void step(Store& prefs) const {
    prefs.set_int(kWalletKeys[1], ind[0]);
    prefs.set_int(kWalletKeys[2], ind[1]);
    prefs.set_int(kWalletKeys[3], ind[2]);
    for (int i = 0; i < 30; ++i) prefs.set_int(kWalletKeys[4 + i], sum[i]);
    prefs.set_int(kWalletKeys[0], pox);
    prefs.save();
  }
};

// Keeps every value and, on each save, truncates, rewrites and fsyncs one whole text file.
class NaiveFileStore {
 public:
  explicit NaiveFileStore(fs::path file) : file_(std::move(file)) {}
  void set_int(std::string_view key, std::int32_t value) { values_[std::string(key)] = value; }
  void save() {
    buffer_.clear();
    for (const auto& [key, value] : values_) {
      buffer_ += key;
      buffer_ += '=';
      buffer_ += std::to_string(value);
      buffer_ += '\n';
    }
    int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 ||
        ::write(fd, buffer_.data(), buffer_.size()) != static_cast<ssize_t>(buffer_.size()) ||
        ::fsync(fd) != 0) {
      throw std::runtime_error("naive store write failed");
    }
    ::close(fd);
  }

 private:
  fs::path file_;
  std::map<std::string, std::int32_t, std::less<>> values_;
  std::string buffer_;
};

void BM_WalletStepUnchanged_Sqlite(benchmark::State& state) {
  TempDir tmp;
  {
    auto store = SqlitePreferences::open(tmp.path());
    Preferences& prefs = *store;  // the game calls through the interface
    Wallet wallet;
    wallet.step(prefs);
    for (auto _ : state) {
      wallet.step(prefs);
      benchmark::ClobberMemory();
    }
    if (store->commits() != 1) state.SkipWithError("an unchanged step committed");
  }
}
BENCHMARK(BM_WalletStepUnchanged_Sqlite)->Name("BM_WalletStepUnchanged/Sqlite");

void BM_WalletStepUnchanged_Memory(benchmark::State& state) {
  MemoryPreferences store;
  Preferences& prefs = store;
  Wallet wallet;
  wallet.step(prefs);
  for (auto _ : state) {
    wallet.step(prefs);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_WalletStepUnchanged_Memory)->Name("BM_WalletStepUnchanged/Memory");

void BM_WalletStepNaiveFile(benchmark::State& state) {
  TempDir tmp;
  NaiveFileStore prefs(tmp.path() / "prefs.txt");
  Wallet wallet;
  wallet.step(prefs);
  for (auto _ : state) wallet.step(prefs);
}
BENCHMARK(BM_WalletStepNaiveFile)->Unit(benchmark::kMicrosecond);

void BM_WalletStepOneChanged_Sqlite(benchmark::State& state) {
  TempDir tmp;
  {
    auto store = SqlitePreferences::open(tmp.path());
    Preferences& prefs = *store;
    Wallet wallet;
    wallet.step(prefs);
    for (auto _ : state) {
      wallet.pox += 1000;  // a pickup collected: the balance is the one changed key
      wallet.step(prefs);
    }
    if (store->commits() != static_cast<std::uint64_t>(state.iterations()) + 1)
      state.SkipWithError("a save did not commit");
  }
}
BENCHMARK(BM_WalletStepOneChanged_Sqlite)
    ->Name("BM_WalletStepOneChanged/Sqlite")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmaro
