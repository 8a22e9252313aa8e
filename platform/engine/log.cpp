/*
 * Routes engine messages through spdlog's default logger and offers two ways to keep them in
 * memory. A capture replaces the default logger until it is destroyed, while a tail adds a sink to
 * whichever logger is the default when it is made. In both, the sink and its owner share a state
 * object with its own mutex, so lines can be written and read from different threads.
 */
#include "platform/engine/log.h"

#include <algorithm>
#include <deque>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace velmaro {

void log_info(std::string_view message) {
  // The message is passed as an argument, not as the format, so braces in it are printed as
  // written.
  spdlog::info("{}", message);
}
void log_error(std::string_view message) {
  spdlog::error("{}", message);
}

void log_to_console() {
  // Installs a new default logger, so a tail attached to the earlier one gets no more lines; call
  // this before creating a tail.
  auto logger = std::make_shared<spdlog::logger>("velmaro",
                                                 std::make_shared<spdlog::sinks::stdout_sink_mt>());
  logger->set_pattern("[%l] %v");
  logger->set_level(spdlog::level::info);
  // Flushing at info level pushes each line out at once instead of leaving it in a buffer.
  logger->flush_on(spdlog::level::info);
  spdlog::set_default_logger(logger);
}

// Shared with the sink, which keeps it alive for as long as a logger still holds that sink.
struct LogCapture::State {
  mutable std::mutex mutex;
  std::vector<Line> lines;
};

namespace {

class CaptureSink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  explicit CaptureSink(std::shared_ptr<LogCapture::State> state) : state_(std::move(state)) {}

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override;
  void flush_() override {}

 private:
  std::shared_ptr<LogCapture::State> state_;
};

}  // namespace

void CaptureSink::sink_it_(const spdlog::details::log_msg& msg) {
  const auto level = spdlog::level::to_string_view(msg.level);
  // The sink base has a mutex of its own, but readers do not take that one; this lock is what
  // keeps them off a growing vector.
  std::lock_guard lock(state_->mutex);
  // The level and payload are views that belong to the log call, so both are copied into strings.
  state_->lines.push_back({std::string(level.data(), level.size()),
                           std::string(msg.payload.data(), msg.payload.size())});
}

LogCapture::LogCapture() : state_(std::make_shared<State>()) {
  // Saved before the replacement below. Nested captures must end in reverse order, so that each
  // puts back the logger it found.
  previous_ = spdlog::default_logger();
  auto logger = std::make_shared<spdlog::logger>("capture", std::make_shared<CaptureSink>(state_));
  logger->set_level(spdlog::level::info);
  spdlog::set_default_logger(logger);
}

LogCapture::~LogCapture() {
  spdlog::set_default_logger(std::static_pointer_cast<spdlog::logger>(previous_));
}

std::vector<LogCapture::Line> LogCapture::lines() const {
  std::lock_guard lock(state_->mutex);
  return state_->lines;
}

std::vector<std::string> LogCapture::messages(std::string_view level) const {
  std::vector<std::string> out;
  // Walks a copy of the lines, so the lock is not held while comparing and logging can go on.
  for (const auto& line : lines())
    if (line.level == level) out.push_back(line.message);
  return out;
}

bool LogCapture::contains(std::string_view level, std::string_view fragment) const {
  for (const auto& line : lines())
    if (line.level == level && line.message.find(fragment) != std::string::npos) return true;
  return false;
}

void LogCapture::clear() {
  std::lock_guard lock(state_->mutex);
  state_->lines.clear();
}

struct LogTail::State {
  mutable std::mutex mutex;
  std::size_t most_lines = 0;
  std::deque<LogCapture::Line> lines;
};

namespace {

class TailSink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  explicit TailSink(std::shared_ptr<LogTail::State> state) : state_(std::move(state)) {}

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    // After each addition the oldest lines are dropped until the limit holds: with a limit of 3, a
    // fourth line pushes out the first. A limit of 0 keeps nothing.
    const auto level = spdlog::level::to_string_view(msg.level);
    std::lock_guard lock(state_->mutex);
    state_->lines.push_back({std::string(level.data(), level.size()),
                             std::string(msg.payload.data(), msg.payload.size())});
    while (state_->lines.size() > state_->most_lines) state_->lines.pop_front();
  }
  void flush_() override {}

 private:
  std::shared_ptr<LogTail::State> state_;
};

}  // namespace

LogTail::LogTail(std::size_t most_lines) : state_(std::make_shared<State>()) {
  // Set before the sink is attached, because the state starts with a limit of 0 and would discard
  // lines that arrive earlier.
  state_->most_lines = most_lines;
  auto sink = std::make_shared<TailSink>(state_);
  spdlog::default_logger()->sinks().push_back(sink);
  sink_ = sink;
}

LogTail::~LogTail() {
  // Looks in the logger that is the default now, so the tail should end while the logger it joined
  // is still installed.
  auto& sinks = spdlog::default_logger()->sinks();
  // The stored untyped pointer is cast back so that it compares equal to the same sink in the
  // list; the other sinks stay in order.
  sinks.erase(std::remove(sinks.begin(), sinks.end(), std::static_pointer_cast<TailSink>(sink_)),
              sinks.end());
}

std::vector<LogCapture::Line> LogTail::lines() const {
  std::lock_guard lock(state_->mutex);
  return {state_->lines.begin(), state_->lines.end()};
}

}  // namespace velmaro
