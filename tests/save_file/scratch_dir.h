// A fresh directory per test under the build tree, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace velmaro::testing {

class ScratchDir {
 public:
  ScratchDir() {
    // current_test_info() is null outside a running test, so a ScratchDir must be created within
    // one, for example as a fixture member.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::current_path() / "save_file_scratch" /
            (std::string(test->test_suite_name()) + "." + test->name());
    // The path is the same on each run of a test, so an aborted run may have left files here.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  ~ScratchDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace velmaro::testing
