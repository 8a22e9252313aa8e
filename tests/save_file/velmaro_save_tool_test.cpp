/*
 * Runs the built save tool as a separate process and checks its exit status, stdout and stderr.
 * The fixture gives each test a scratch directory; run() sends both output streams to files there
 * and reads them back once the child has ended, and dump_line() chains a write and a dump of the
 * same save file. The statuses expected are 0 for success, 1 for files or values the tool refuses,
 * and 2 for a wrong command line.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "save_travel/player_data_format.h"
#include "save_travel/save_file_settings.h"
#include "tests/save_file/scratch_dir.h"

namespace velmaro {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
  // Stays -1 when the tool could not be started or was ended by a signal, so it matches no
  // expected status.
  int status = -1;
  std::string out;
  std::string err;
};

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class VelmaroSaveTool : public ::testing::Test {
 protected:
  // Runs the built tool without a shell, so that arguments reach it exactly as given.
  ToolRun run(std::vector<std::string> args) {
    // The program path goes in front as argv[0], and posix_spawn also takes it from there as the
    // file to run.
    args.insert(args.begin(), VELMARO_SAVE_TOOL);
    // These pointers refer into args, so args must not change once they are collected; the closing
    // null pointer ends the list for posix_spawn.
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    const fs::path out = dir / "stdout", err = dir / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opened in the child as descriptors 1 and 2. The same two files serve each call in a test, so
    // O_TRUNC is needed to drop the output of the call before.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    ToolRun result;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
      int wait_status = 0;
      // The output files are complete only once the child has ended, so the wait comes before they
      // are read.
      waitpid(pid, &wait_status, 0);
      result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = read_text(out);
    result.err = read_text(err);
    return result;
  }

  // Returns what dump prints, final newline included. The checks are EXPECT because ASSERT returns
  // without a value and would not compile in a function that returns a string.
  std::string dump_line(const std::vector<std::string>& write_args) {
    std::vector<std::string> args = {"write", save.string()};
    args.insert(args.end(), write_args.begin(), write_args.end());
    const ToolRun written = run(args);
    EXPECT_EQ(written.status, 0) << written.err;
    const ToolRun dumped = run({"dump", save.string()});
    EXPECT_EQ(dumped.status, 0) << dumped.err;
    EXPECT_EQ(dumped.err, "");
    return dumped.out;
  }

  testing::ScratchDir dir;
  // Must follow dir, since members are initialised in the order they are declared.
  fs::path save = dir / "playerInfo.dat";
};

TEST_F(VelmaroSaveTool, DumpsShortestFloatsAndEscapedLevel) {
  struct Case {
    std::vector<std::string> write_args;
    std::string line;
  };
  // JSON has no numbers for NaN and the infinities, so they are expected as strings, while -0
  // keeps its sign. A leading "--" leaves no trace in the record, and "--null" in the level's
  // place gives a null level, unlike an empty argument, which stays an empty string.
  const std::vector<Case> cases = {
      {{"1038.65", "20.15875", "894.19", "3", "ToHome1"},
       R"({"x":1038.65,"y":20.15875,"z":894.19,"r":3.0,"l":"ToHome1"})"},
      {{"--", "nan", "inf", "-inf", "-0", "x"},
       R"({"x":"nan","y":"inf","z":"-inf","r":-0.0,"l":"x"})"},
      {{"0.1", "1e-45", "3.4028235e38", "-2.5e-3", "--null"},
       R"({"x":0.1,"y":1e-45,"z":3.4028235e+38,"r":-0.0025,"l":null})"},
      {{"0", "0", "0", "0", "say \"hi\"\\\n\t東京"},
       R"({"x":0.0,"y":0.0,"z":0.0,"r":0.0,"l":"say \"hi\"\\\n\t東京"})"},
      {{"0", "0", "0", "0", ""}, R"({"x":0.0,"y":0.0,"z":0.0,"r":0.0,"l":""})"},
  };
  for (const Case& c : cases) EXPECT_EQ(dump_line(c.write_args), c.line + "\n");
}

TEST_F(VelmaroSaveTool, WritesWithTheConfiguredLibraryName) {
  ASSERT_EQ(run({"write", save.string(), "1", "2", "3", "4", "ToHome1"}).status, 0);
  const SaveFileSettings settings =
      load_save_settings(std::string(VELMARO_SOURCE_DIR) + "/config/save.json");
  // The same record is built in-process with the library name from config/save.json, then compared
  // with the tool's file byte for byte.
  const std::string expected = [&] {
    const auto bytes = write_player_data(PlayerData{1, 2, 3, 4, "ToHome1"}, settings.library_name);
    return std::string(bytes.begin(), bytes.end());
  }();
  EXPECT_EQ(read_text(save), expected);
}

TEST_F(VelmaroSaveTool, RefusesBadInputWithOneLineAndItsStatus) {
  ASSERT_EQ(run({"write", save.string(), "1", "2", "3", "4", "ToHome1"}).status, 0);
  std::string damaged = read_text(save);
  // Replaces only the final byte, where the record MessageEnd (11) is expected, so the dump has to
  // fail at the very end of an otherwise whole file.
  damaged.back() = 0x0A;
  std::ofstream(dir / "damaged.dat", std::ios::binary) << damaged;
  std::ofstream(dir / "bad.json") << R"({"library_name": ""})";
  const std::string bad_config = (dir / "bad.json").string();

  struct Case {
    std::vector<std::string> args;
    int status;
    std::string fragment;  // in the one line on stderr
  };
  // save / "below" lies beneath a regular file, so nothing can be created there. The byte 0xFF
  // never occurs in UTF-8.
  const std::vector<Case> cases = {
      {{"dump", (dir / "damaged.dat").string()}, 1, "expected MessageEnd (11)"},
      {{"dump", (dir / "missing.dat").string()}, 1, "no such file"},
      {{"dump", dir.path().string()}, 1, "not a regular file"},
      {{"dump", save.string(), "--config", bad_config}, 1, "library_name"},
      {{"--config", (dir / "none.json").string(), "dump", save.string()}, 1, "cannot be read"},
      {{"write", (save / "below").string(), "1", "2", "3", "4", "L"}, 1, "cannot create"},
      {{"write", save.string(), "1", "2", "3", "4", "Home\xFF"}, 1, "not valid UTF-8"},
  };
  for (const Case& c : cases) {
    const ToolRun result = run(c.args);
    EXPECT_EQ(result.status, c.status) << c.args[1];
    EXPECT_EQ(result.out, "") << c.args[1];
    EXPECT_NE(result.err.find(c.fragment), std::string::npos) << result.err;
    // The first newline must be the last character, so the message is exactly one line. With an
    // empty stderr both sides would be npos, so it is the fragment check above that rules out
    // silence.
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
  }
  EXPECT_EQ(read_text(save).size(), damaged.size()) << "a refused write kept the old file";
}

TEST_F(VelmaroSaveTool, RefusesAWrongCommandLine) {
  // A number must be used up whole: a trailing "x", a leading space, a hex prefix and an empty
  // text are refused. 1e50 is beyond the largest float, about 3.4e38. "--null" takes the level's
  // place, so giving both is refused too.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"dump"},
      {"write", save.string(), "1.5x", "2", "3", "4", "L"},
      {"write", save.string(), "1", "", "3", "4", "L"},
      {"write", save.string(), "1", "2", "0x10", "4", "L"},
      {"write", save.string(), "1", "2", "3", " 4", "L"},
      {"write", save.string(), "1e50", "2", "3", "4", "L"},
      {"write", save.string(), "1", "2", "3", "4"},
      {"write", save.string(), "1", "2", "3", "4", "L", "--null"},
      {"write", save.string(), "1", "2", "3", "4", "L", "extra"},
  };
  for (const auto& args : cases) {
    const ToolRun result = run(args);
    EXPECT_EQ(result.status, 2) << (args.empty() ? "" : args.back()) << ": " << result.err;
  }
  EXPECT_FALSE(fs::exists(save));
}

}  // namespace
}  // namespace velmaro
