/*
 * Reads a command's first two arguments as numbers; neither function checks how many there are, so
 * a command using them must set min_args to at least 2.
 */
#include "platform/harness/backend_script_commands.h"

namespace velmaro {

std::pair<int, int> parse_screen_size(const ScriptRunner::Args& args) {
  const int width = parse_int_argument(args[0], "the width");
  const int height = parse_int_argument(args[1], "the height");
  if (width <= 0 || height <= 0) throw ScriptArgumentError("the screen size must be positive");
  return {width, height};
}

glm::vec2 parse_look(const ScriptRunner::Args& args) {
  return {parse_float_argument(args[0], "DX"), parse_float_argument(args[1], "DY")};
}

}  // namespace velmaro
