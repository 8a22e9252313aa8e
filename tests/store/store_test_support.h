// Helpers for the store tests: a temporary data directory, a capture of the log, the wallet's
// keys.
#pragma once

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/store/store.h"

namespace velmaro::store_test {

// What the StoreError says that opening the store in `dir` throws; a failure when none is.
inline std::string store_error(const std::filesystem::path& dir) {
  try {
    SqlitePreferences::open(dir);
  } catch (const StoreError& error) {
    return error.what();
  }
  ADD_FAILURE() << "no StoreError";
  return {};
}

// A fresh directory under the system's temporary directory, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velmaro-store-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Routes the default logger into memory while alive.
class LogCapture {
 public:
  LogCapture()
      : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)),
        previous_(spdlog::default_logger()) {
    auto logger = std::make_shared<spdlog::logger>("capture", sink_);
    logger->set_level(spdlog::level::trace);
    spdlog::set_default_logger(logger);
  }
  ~LogCapture() { spdlog::set_default_logger(previous_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> messages(spdlog::level::level_enum level) const {
    std::vector<std::string> out;
    for (const auto& msg : sink_->last_raw()) {
      if (msg.level == level) out.emplace_back(msg.payload.data(), msg.payload.size());
    }
    return out;
  }
  std::vector<std::string> errors() const { return messages(spdlog::level::err); }

 private:
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
  std::shared_ptr<spdlog::logger> previous_;
};

// The 34 keys the wallet writes every frame.
inline std::vector<std::string> wallet_keys() {
  std::vector<std::string> keys = {"Int", "ind1", "ind2", "ind3", "aaa"};
  for (int i = 1; i <= 29; ++i) keys.push_back("aaa" + std::to_string(i));
  return keys;
}

}  // namespace velmaro::store_test
