// The script language: one command a line, words split at spaces, "double quotes" around a
// word with spaces (\" and \\ inside), # to the end of the line is a comment.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmaro {

struct ScriptLine {
  int number = 0;
  std::vector<std::string> words;  // the command, then its arguments
};

// An error in a script, already naming the file and line.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::vector<ScriptLine> parse_script(const std::string& text, const std::string& file);
std::vector<ScriptLine> read_script(const std::filesystem::path& path);

}  // namespace velmaro
