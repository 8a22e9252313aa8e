// The key bindings of config/controls.json, which the input services read the actions by.
#pragma once

#include <filesystem>

#include "platform/services/input.h"

namespace velmaro {

// Throws ConfigError naming the file and the key: a missing or unknown action, a binding that
// is not a non-empty list of key names.
KeyBindings read_key_bindings(const std::filesystem::path& root);

}  // namespace velmaro
