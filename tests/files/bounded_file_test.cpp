/*
 * Checks how files are read under a byte limit, what is refused when a path leads to something
 * other than a regular file, and how text is quoted for messages. The tests on real files share a
 * fixture that gives each of them an empty folder and removes it afterwards. Refusals are compared
 * as whole messages, so a change of wording in the readers must be repeated here.
 */
#include <sys/stat.h>

#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/files/bounded_file.h"
#include "platform/files/excerpt.h"
#include "platform/files/json_document.h"

namespace velmaro::testing {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

struct BoundedFile : ::testing::Test {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("velmaro-bounded-" + std::to_string(::getpid()));
  BoundedFile() {
    // The name holds the process id, which keeps parallel runs apart; a folder left by an earlier
    // process with the same id is cleared first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  ~BoundedFile() override { std::filesystem::remove_all(dir); }
  std::filesystem::path write(const std::string& name, const std::string& text) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the caller opens the path.
    std::ofstream(dir / name, std::ios::binary) << text;
    return dir / name;
  }
  std::string refusal(const std::filesystem::path& path, std::size_t limit = 100) {
    try {
      // The label differs from the real path, which shows that the message carries the caller's
      // label.
      read_bounded_file(path, limit, "config/x.json");
    } catch (const FileReadError& error) {
      return error.what();
    }
    return "accepted";
  }
};

TEST_F(BoundedFile, ReadsARegularFileUpToTheLimit) {
  EXPECT_EQ(read_bounded_file(write("a", "{}"), 100, "a"), "{}");
  // Exactly 100 bytes still pass a limit of 100; the 101 bytes in the next test do not.
  EXPECT_EQ(read_bounded_file(write("b", std::string(100, 'x')), 100, "b").size(), 100u);
  EXPECT_EQ(read_bounded_file(write("c", ""), 100, "c"), "");
}

// Each of these hung, read forever, ran out of memory or aborted before.
TEST_F(BoundedFile, RefusesWhatIsNotABoundedRegularFile) {
  // Nobody writes to this pipe, so a plain blocking open for reading would wait forever.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  // The link is followed: the message must describe the device it leads to.
  std::filesystem::create_directory_symlink("/dev/urandom", dir / "random");
  struct Case {
    std::filesystem::path path;
    const char* message;
  };
  const Case cases[] = {
      {dir / "missing", "config/x.json: cannot be read (No such file or directory)"},
      {dir, "config/x.json: is a directory, not a file"},
      {dir / "fifo", "config/x.json: is a pipe, not a file"},
      {dir / "random", "config/x.json: is a device, not a file"},
      {"/dev/zero", "config/x.json: is a device, not a file"},
      {write("big", std::string(101, 'x')), "config/x.json: is larger than the limit of 100 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    EXPECT_EQ(refusal(c.path), c.message);
  }
}

// The window's, the ad overlay's and the tools' settings take their defaults only when the file
// is missing; before, a broken link took them too and a pipe hung the window.
TEST_F(BoundedFile, AnOptionalConfigFileTakesTheDefaultsOnlyWhenNothingStandsThere) {
  EXPECT_EQ(read_optional_json_file(dir / "missing.json", 100), std::nullopt);
  EXPECT_EQ(read_optional_json_file(write("a.json", R"({"k": 1})"), 100), json({{"k", 1}}));

  ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
  // The link exists but its target does not, so this must be an error and not count as a missing
  // file.
  std::filesystem::create_symlink(dir / "nowhere.json", dir / "dangling.json");
  std::filesystem::create_symlink(dir / "loop_b.json", dir / "loop_a.json");
  std::filesystem::create_symlink(dir / "loop_a.json", dir / "loop_b.json");
  std::filesystem::create_directory(dir / "folder.json");
  const std::pair<const char*, const char*> cases[] = {
      {"fifo.json", "is a pipe, not a file"},
      {"dangling.json", "cannot be read (No such file or directory)"},
      {"loop_a.json", "cannot be read (Too many levels of symbolic links)"},
      {"folder.json", "is a directory, not a file"},
  };
  for (const auto& [name, message] : cases) {
    SCOPED_TRACE(name);
    try {
      read_optional_json_file(dir / name, 100);
      ADD_FAILURE() << "accepted";
    } catch (const FileReadError& error) {
      // No label is passed to this reader, so its messages begin with the full path.
      EXPECT_EQ(std::string(error.what()), (dir / name).string() + ": " + message);
    }
  }
}

TEST(Excerpt, QuotesShortTextAndCutsLongTextOnACharacterBoundary) {
  EXPECT_EQ(quoted_excerpt("Idle"), "\"Idle\"");
  EXPECT_EQ(quoted_excerpt("a\"b\n"), "\"a\\\"b\\n\"");
  // Without a second argument the cut comes after 40 bytes, and the dots stand inside the closing
  // quote.
  EXPECT_EQ(quoted_excerpt(std::string(10'000'000, 'n')), "\"" + std::string(40, 'n') + "...\"");
  // "é" is two bytes; a cut after byte 3 would split the second one.
  EXPECT_EQ(quoted_excerpt("aéé", 4), "\"a\xC3\xA9...\"");
  // Each invalid byte becomes its own U+FFFD, the bytes EF BF BD. The literal is split because
  // \xFEA would be read as one escape.
  EXPECT_EQ(quoted_excerpt("\xFF\xFE"
                           "A"),
            "\"\xEF\xBF\xBD\xEF\xBF\xBD"
            "A\"");
}

}  // namespace
}  // namespace velmaro::testing
