// The program as it is run: a quit signal to a headless run is a clean quit.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/e2e/playthrough.h"
#include "tests/support/stored_value.h"

namespace velmaro::testing {
namespace {

namespace fs = std::filesystem;

// Starts the program with its standard output on a pipe; returns its process id.
pid_t start_program(const std::vector<std::string>& arguments, int& output) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipe_ends[1], STDOUT_FILENO);
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
    std::vector<char*> argv;
    std::string program = VELMARO_PROGRAM;
    argv.push_back(program.data());
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(pipe_ends[1]);
  output = pipe_ends[0];
  return child;
}

// Reads the child's output until a line starts with `start`.
bool wait_for_line(int fd, const std::string& start) {
  std::string line;
  char c = 0;
  while (::read(fd, &c, 1) == 1) {
    if (c != '\n') {
      line += c;
      continue;
    }
    if (line.rfind(start, 0) == 0) return true;
    line.clear();
  }
  return false;
}

TEST_F(Playthrough, AQuitSignalToAHeadlessRunFinishesTheFrameSavesAndExitsZero) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
    forget_progress();
    const fs::path script = fs::current_path() / ("quit-signal-" + std::to_string(::getpid()));
    std::ofstream(script) << kIntoTheCity << "move Player 956 20.5 830\nseconds 0.5\ndump\n"
                          << "seconds 3600\n";
    int output = -1;
    const pid_t child =
        start_program({"--headless", "--root", VELMARO_SOURCE_DIR, "--data-dir",
                       data_dir().string(), "--culture", "en_US", "--script", script.string()},
                      output);
    ASSERT_GT(child, 0);
    ASSERT_TRUE(wait_for_line(output, "{"));  // the dump: the bundle is collected
    ::kill(child, signal);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    pid_t ended = 0;
    while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (ended == 0) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      ADD_FAILURE() << "the game did not quit";
    }
    ::close(output);
    fs::remove(script);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(test_support::stored_int(data_dir(), "Int"), 1000);
    // A save's temporary files are named ".NAME.*"; none is left behind.
    for (const auto& entry : fs::directory_iterator(data_dir()))
      EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
  }
}

}  // namespace
}  // namespace velmaro::testing
