// Writes what the player does in the window as a script that replays headless to the same
// state: the screen and device the session starts with, then each command in front of the
// world frame it lands in, with `frames N` for the frames in between, and `dump` at the end.
// Lines reach the file as each frame's input is taken, so a session that dies keeps them.
// The script's rules make a recording exact: commands run between frames and take effect in
// the next, and the window feeds the same services the same commands at the same point.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace velmaro {

class Recorder {
 public:
  // Creates or truncates the file; throws std::runtime_error naming it when it cannot.
  explicit Recorder(const std::filesystem::path& file);
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // A command that lands in the world frame whose input is being taken now (or, before the
  // first frame, in the first); words are quoted as the script needs.
  void command(const std::vector<std::string>& words);
  // The key went down and up again before its frame began: its `hold` becomes `key`.
  void tap(const std::string& key);
  // A `#` line in the frame's place, for what the script cannot repeat.
  void comment(const std::string& text);
  // The input of one world frame has been taken: later commands land in a later frame.
  void frame_taken();
  // Writes the frames still owed and `dump`; nothing is recorded after it.
  void finish();

 private:
  void write_pending();
  void write_line(const std::string& line);

  std::filesystem::path file_;
  std::ofstream out_;
  std::vector<std::string> pending_;  // the commands of the frame being begun
  int frames_owed_ = 0;               // frames begun since the last command written
  bool finished_ = false;
};

// A word as the script reads it back: in double quotes when it is empty, holds a space or
// starts a comment or a quote.
std::string script_word(const std::string& word);
// The shortest text that reads back as exactly this float.
std::string script_number(float value);

}  // namespace velmaro
