// The arguments of script commands every backend serves in its own way: the screen's size
// and the view's turn.
#pragma once

#include <utility>

#include <glm/vec2.hpp>

#include "platform/harness/script_runner.h"

namespace velmaro {

// The WIDTH HEIGHT of `screen`, both positive.
std::pair<int, int> parse_screen_size(const ScriptRunner::Args& args);
// The DX DY of `look`: degrees the view turns in each frame, to the right and upwards.
glm::vec2 parse_look(const ScriptRunner::Args& args);

}  // namespace velmaro
