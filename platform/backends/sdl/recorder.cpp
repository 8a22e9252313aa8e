/*
 * Turns a session's input into script lines, holding each frame's lines back until its input is
 * taken so that a later event can still change them. Commands and comments queue in pending_;
 * frame_taken writes the queue and then counts the frame, so a run of frames without input becomes
 * one count in front of the next line. After finish or a failed write, nothing more is recorded.
 */
#include "platform/backends/sdl/recorder.h"

#include <iterator>
#include <stdexcept>
#include <utility>

#include "platform/engine/log.h"
#include "platform/text/float_chars.h"

namespace velmaro {

Recorder::Recorder(const std::filesystem::path& file) : file_(file), out_(file, std::ios::trunc) {
  if (!out_) throw std::runtime_error(file.string() + ": cannot write the recording there");
  write_line("# recorded in the window; replays with --headless --script on the starting data");
}

Recorder::~Recorder() {
  finish();
}

void Recorder::command(const std::vector<std::string>& words) {
  if (finished_ || words.empty()) return;
  std::string line;
  for (const auto& word : words) {
    if (!line.empty()) line += ' ';
    line += script_word(word);
  }
  pending_.push_back(std::move(line));
}

void Recorder::tap(const std::string& key) {
  if (finished_) return;
  // Held and let go before the frame, the key would never be seen down; a tap is.
  const std::string hold = "hold " + script_word(key);
  for (auto line = pending_.rbegin(); line != pending_.rend(); ++line)
    if (*line == hold) {
      // A reverse iterator's base lies one past its element, so the next one's base is the element
      // to erase.
      pending_.erase(std::next(line).base());
      break;
    }
  command({"key", key});
}

void Recorder::comment(const std::string& text) {
  if (finished_) return;
  std::string line = "# ";
  // A line break would end the comment and leave the rest to be read as a command.
  for (const char c : text) line += c == '\n' || c == '\r' ? ' ' : c;
  pending_.push_back(std::move(line));
}

void Recorder::frame_taken() {
  if (finished_) return;
  // Written before the frame is counted, so the commands stand in front of it. A command in frame
  // 1 and another in frame 4 get "frames 3" between them.
  write_pending();
  ++frames_owed_;
}

void Recorder::finish() {
  if (finished_) return;
  write_pending();
  if (frames_owed_ > 0) write_line("frames " + std::to_string(frames_owed_));
  write_line("dump");
  finished_ = true;
}

void Recorder::write_pending() {
  if (pending_.empty()) return;
  if (frames_owed_ > 0) write_line("frames " + std::to_string(frames_owed_));
  frames_owed_ = 0;
  for (const auto& line : std::exchange(pending_, {})) write_line(line);
}

void Recorder::write_line(const std::string& line) {
  out_ << line << '\n';
  out_.flush();
  // The first failure sets finished_, so the rest of the batch fails quietly and the error is
  // logged once.
  if (out_ || finished_) return;
  // A full disk ends the recording, never the session.
  log_error(file_.string() + ": the recording could not be written on; it stops here");
  finished_ = true;
}

std::string script_word(const std::string& word) {
  const bool plain = !word.empty() && word.front() != '#' && word.front() != '"' &&
                     word.find_first_of(" \t\r\n") == std::string::npos;
  if (plain) return word;
  std::string quoted = "\"";
  for (const char c : word) {
    // Inside quotes, a quote or backslash gets a backslash in front, so that it does not end the
    // word early.
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}

std::string script_number(float value) {
  return shortest_float_text(value);
}

}  // namespace velmaro
