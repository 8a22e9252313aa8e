/*
 * Turns the controls file into key bindings and stops at the first thing wrong with it. One pass
 * checks and copies what the file names, and a second looks for actions it leaves out.
 */
#include "game/controls_config.h"

#include <algorithm>
#include <array>

#include "game/game_config.h"
#include "platform/files/excerpt.h"
#include "platform/services/key_names.h"

namespace velmaro {
namespace {

constexpr std::array kActions{"forward", "back", "left", "right", "run", "walk", "jump", "use"};
constexpr const char* kFile = "config/controls.json";

[[noreturn]] void fail(const std::string& key, const std::string& what) {
  throw ConfigError(std::string(kFile) + ": " + key + ": " + what);
}

}  // namespace

KeyBindings read_key_bindings(const std::filesystem::path& root) {
  const nlohmann::json controls = read_config_file(root, "controls.json");
  // The tests run left to right, so controls["keys"] is read only once the key is known to exist;
  // on a const JSON value, operator[] must not be given a missing key.
  if (!controls.is_object() || !controls.contains("keys") || !controls["keys"].is_object())
    fail("keys", "missing; expected an object of action: [key, ...]");
  const nlohmann::json& keys = controls["keys"];
  KeyBindings bindings;
  for (const auto& [action, list] : keys.items()) {
    const std::string where = "keys." + action;
    if (std::find(kActions.begin(), kActions.end(), action) == kActions.end())
      fail(where,
           "unknown action; the actions are forward, back, left, right, run, walk, jump, use");
    if (!list.is_array() || list.empty()) fail(where, "expected a non-empty list of key names");
    auto& names = bindings.actions[action];
    for (const auto& key : list) {
      if (!key.is_string() || key.get<std::string>().empty())
        fail(where, "expected key names, each a non-empty string");
      // Checked at load, so a misspelt key name stops the read with a message instead of leaving
      // an action that no key triggers.
      if (!is_key_name(key.get<std::string>()))
        fail(where, quoted_excerpt(key.get<std::string>()) + " names no key");
      names.push_back(key.get<std::string>());
    }
  }
  // The loop above sees only the actions present in the file, so one left out shows up here, as an
  // action without an entry.
  for (const char* action : kActions)
    if (bindings.actions.count(action) == 0) fail(std::string("keys.") + action, "missing");
  return bindings;
}

}  // namespace velmaro
