// The game's harness for tests, recording and replay, and who may include it: game/, which
// runs scripts and takes the dump, both backends, which add their commands, the simulated ad
// networks' commands, and the tests and tools. It includes no backend.
//
// Runs a script against a running game. Commands come from a table that each part of the game
// adds to; every line is checked for a known command and the right number of arguments before
// the first one runs.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/harness/script.h"

namespace velmaro {

class ScriptRunner {
 public:
  using Args = std::vector<std::string>;
  struct Command {
    int min_args = 0;
    int max_args = 0;
    std::string usage;
    // Throws ScriptArgumentError (or any std::exception) for a wrong argument.
    std::function<void(const Args&)> run;
  };

  void add(const std::string& name, Command command);

  // Checks every line, then runs them in order until the end or until `should_stop` says so.
  // Throws ScriptError naming file and line.
  void run(const std::vector<ScriptLine>& lines, const std::string& file,
           const std::function<bool()>& should_stop);

  std::vector<std::string> command_names() const;

 private:
  std::map<std::string, Command> commands_;
};

// A wrong argument; the runner adds file and line.
class ScriptArgumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Strict number parsing for script arguments.
int parse_int_argument(const std::string& word, const std::string& what);
float parse_float_argument(const std::string& word, const std::string& what);

}  // namespace velmaro
