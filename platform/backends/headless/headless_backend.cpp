/*
 * Adds the desktop services' commands to the script, then a screenshot command that always throws,
 * since there is no picture to save.
 */
#include "platform/backends/headless/headless_backend.h"

#include "platform/harness/script_runner.h"

namespace velmaro {

void HeadlessBackend::add_script_commands(ScriptRunner& script, World&) {
  desktop_.add_script_commands(script);
  script.add("screenshot",
             {1, 1, "screenshot FILE.png", [](const ScriptRunner::Args&) {
                throw ScriptArgumentError("screenshot needs the window: nothing is drawn headless");
              }});
}

}  // namespace velmaro
