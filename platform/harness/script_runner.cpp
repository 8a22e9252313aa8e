/*
 * Runs a parsed script against a table of named commands in two passes. The first checks each
 * line's command and argument count, the second runs them, so a misspelt command on the last line
 * stops the script before anything has happened. What a command throws comes out as ScriptError
 * with file and line in front.
 */
#include "platform/harness/script_runner.h"

#include <charconv>
#include <cmath>

#include "platform/files/excerpt.h"
#include "platform/text/float_chars.h"

namespace velmaro {

void ScriptRunner::add(const std::string& name, Command command) {
  // Adding a name again replaces the earlier command.
  commands_[name] = std::move(command);
}

std::vector<std::string> ScriptRunner::command_names() const {
  std::vector<std::string> names;
  for (const auto& [name, command] : commands_) names.push_back(name);
  return names;
}

void ScriptRunner::run(const std::vector<ScriptLine>& lines, const std::string& file,
                       const std::function<bool()>& should_stop) {
  for (const auto& line : lines) {
    const std::string where = file + ":" + std::to_string(line.number);
    // Each line must hold at least one word; parse_script drops the empty ones.
    auto it = commands_.find(line.words[0]);
    if (it == commands_.end())
      throw ScriptError(where + ": unknown command " + quoted_excerpt(line.words[0]));
    // The command word is not counted: "screen 800 600" has three words and a count of 2.
    const int count = static_cast<int>(line.words.size()) - 1;
    if (count < it->second.min_args || count > it->second.max_args)
      throw ScriptError(where + ": usage: " + it->second.usage);
  }
  for (const auto& line : lines) {
    if (should_stop()) return;
    const std::string where = file + ":" + std::to_string(line.number);
    const Args args(line.words.begin() + 1, line.words.end());
    try {
      commands_.at(line.words[0]).run(args);
    } catch (const ScriptError&) {
      // Already names its place. This handler must stand before the one for std::exception, its
      // base, or the place would be added twice.
      throw;
    } catch (const std::exception& error) {
      throw ScriptError(where + ": " + error.what());
    }
  }
}

int parse_int_argument(const std::string& word, const std::string& what) {
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // from_chars stops at the first character it cannot use, so "12px" and "3.5" are refused by the
  // test on `end`.
  if (error != std::errc() || end != word.data() + word.size() || word.empty())
    throw ScriptArgumentError(what + " must be a whole number, not " + quoted_excerpt(word));
  return value;
}

float parse_float_argument(const std::string& word, const std::string& what) {
  const auto value = parse_float(word);
  if (!value) throw ScriptArgumentError(what + " must be a number, not " + quoted_excerpt(word));
  return *value;
}

}  // namespace velmaro
