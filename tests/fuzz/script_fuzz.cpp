// Feeds arbitrary text to the headless script's parser and every word of it to the strict
// number parsing of arguments. A refused script must be one ScriptError naming the file; an
// accepted one has a command on every line it keeps, in ascending line order; a word is a
// number or one ScriptArgumentError, and an accepted real number is finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/harness/script.h"
#include "platform/harness/script_runner.h"

namespace {

void parse_as_numbers(const std::string& word) {
  try {
    velmaro::parse_int_argument(word, "the word");
  } catch (const velmaro::ScriptArgumentError&) {
  }
  try {
    if (!std::isfinite(velmaro::parse_float_argument(word, "the word"))) std::abort();
  } catch (const velmaro::ScriptArgumentError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = "fuzz.script";
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<velmaro::ScriptLine> lines;
  try {
    lines = velmaro::parse_script(text, file);
  } catch (const velmaro::ScriptError& error) {
    if (std::string(error.what()).rfind(file + ":", 0) != 0) std::abort();
    return 0;
  }
  int previous = 0;
  for (const auto& line : lines) {
    if (line.words.empty() || line.number <= previous) std::abort();
    previous = line.number;
    for (const auto& word : line.words) parse_as_numbers(word);
  }
  return 0;
}
