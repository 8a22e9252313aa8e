// The engine's log: information and error levels. The game's own messages go out exactly
// as written; the console form is "[info] MESSAGE" and "[error] MESSAGE".
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace velmaro {

void log_info(std::string_view message);
void log_error(std::string_view message);

// Sends the log to standard output in the console form.
void log_to_console();

// Captures every line logged while it lives, for tests; the previous sinks are restored after.
class LogCapture {
 public:
  struct Line {
    std::string level;  // "info" or "error"
    std::string message;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> lines() const;
  std::vector<std::string> messages(std::string_view level) const;
  bool contains(std::string_view level, std::string_view fragment) const;
  void clear();

  struct State;

 private:
  std::shared_ptr<State> state_;
  std::shared_ptr<void> previous_;
};

// Keeps the last lines logged while it lives, beside the sinks already there (the console
// keeps its copy), for a log shown on screen.
class LogTail {
 public:
  explicit LogTail(std::size_t most_lines);
  ~LogTail();
  LogTail(const LogTail&) = delete;
  LogTail& operator=(const LogTail&) = delete;

  std::vector<LogCapture::Line> lines() const;  // oldest first

  struct State;

 private:
  std::shared_ptr<State> state_;
  std::shared_ptr<void> sink_;
};

}  // namespace velmaro
