/*
 * Cuts script text into numbered lines of words. Lines that give no words are dropped but still
 * counted, so the numbers match those in the file. A failed read and an unclosed quote both reach
 * the caller as ScriptError.
 */
#include "platform/harness/script.h"

#include <sstream>

#include "platform/files/bounded_file.h"

namespace velmaro {
namespace {

std::vector<std::string> split_words(const std::string& line, const std::string& where) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    // The carriage return counts as a space, so files with CRLF line ends give the same words.
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      // Only a # that begins a word gets here: a#b stays one word.
      break;
    } else if (c == '"') {
      std::string word;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        // A backslash before any other character is kept as it stands, so "a\b" holds three
        // characters.
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
          word += line[i + 1];
          i += 2;
        } else if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        } else {
          word += line[i++];
        }
      }
      if (!closed) throw ScriptError(where + ": a quoted word is not closed");
      // Pushed even when empty, so "" can stand for an empty argument.
      words.push_back(std::move(word));
    } else {
      std::string word;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        word += line[i++];
      words.push_back(std::move(word));
    }
  }
  return words;
}

}  // namespace

std::vector<ScriptLine> parse_script(const std::string& text, const std::string& file) {
  std::vector<ScriptLine> lines;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    auto words = split_words(line, file + ":" + std::to_string(number));
    if (!words.empty()) lines.push_back({number, std::move(words)});
  }
  return lines;
}

std::vector<ScriptLine> read_script(const std::filesystem::path& path) {
  std::string text;
  try {
    text = read_bounded_file(path, kMaxScriptFileBytes, path.string());
  } catch (const FileReadError& error) {
    throw ScriptError(error.what());
  }
  return parse_script(text, path.string());
}

}  // namespace velmaro
