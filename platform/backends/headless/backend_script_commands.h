// Script commands every backend offers the same way: keys held and tapped, the screen size's
// and the view turn's arguments, and the device profile.
#pragma once

#include <utility>

#include <glm/vec2.hpp>

#include "platform/backends/headless/script_runner.h"

namespace velmaro {

class HeadlessInput;
class HeadlessDevice;

// key NAME (down for one frame), hold NAME, release NAME.
void add_key_script_commands(ScriptRunner& script, HeadlessInput& input);
// device memory=MB cpus=N
void add_device_script_command(ScriptRunner& script, HeadlessDevice& device);
// The WIDTH HEIGHT of `screen`, both positive.
std::pair<int, int> parse_screen_size(const ScriptRunner::Args& args);
// The DX DY of `look`: degrees the view turns in each frame, to the right and upwards.
glm::vec2 parse_look(const ScriptRunner::Args& args);

}  // namespace velmaro
