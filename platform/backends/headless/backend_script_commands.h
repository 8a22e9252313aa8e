// Script commands every backend offers the same way: keys held and tapped, the screen size's
// arguments, and the device profile.
#pragma once

#include <utility>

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

}  // namespace velmaro
