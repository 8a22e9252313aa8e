/*
 * Registers the script commands that drive the simulated keys and device, and turns the arguments
 * of two further commands into values. Each registered handler checks its words when the command
 * runs, not when it is added, and reports a bad one by throwing ScriptArgumentError. The handlers
 * keep references to the input or device they were given, so those objects must outlive the
 * commands.
 */
#include "platform/backends/headless/backend_script_commands.h"

#include "platform/backends/headless/headless_platform.h"
#include "platform/files/excerpt.h"

namespace velmaro {

void add_key_script_commands(ScriptRunner& script, HeadlessInput& input) {
  script.add("key", {1, 1, "key NAME",
                     [&input](const ScriptRunner::Args& a) { input.press_next_frame(a[0]); }});
  script.add("hold",
             {1, 1, "hold KEY", [&input](const ScriptRunner::Args& a) { input.hold(a[0]); }});
  script.add("release",
             {1, 1, "release KEY", [&input](const ScriptRunner::Args& a) { input.release(a[0]); }});
  script.add("input", {1, 1, "input keys|pad|touch", [&input](const ScriptRunner::Args& a) {
                         if (a[0] == "keys")
                           input.set_last_device(InputDevice::keys);
                         else if (a[0] == "pad")
                           input.set_last_device(InputDevice::pad);
                         else if (a[0] == "touch")
                           input.set_last_device(InputDevice::touch);
                         else
                           throw ScriptArgumentError("input: " + quoted_excerpt(a[0]) +
                                                     " is not keys, pad or touch");
                       }});
}

void add_device_script_command(ScriptRunner& script, HeadlessDevice& device) {
  // Both values start from the current profile, so a word left out keeps its value: with 4096 MB
  // and 4 processors, "device cpus=2" gives 4096 and 2. If a word is repeated, the last one wins.
  script.add("device", {1, 2, "device memory=MB cpus=N", [&device](const ScriptRunner::Args& a) {
                          int memory = device.system_memory_mb();
                          int cpus = device.processor_count();
                          for (const auto& word : a) {
                            // rfind from position 0 matches only at the start of the word, and 7
                            // and 5 are the lengths of the prefixes cut off.
                            if (word.rfind("memory=", 0) == 0)
                              memory = parse_int_argument(word.substr(7), "memory");
                            else if (word.rfind("cpus=", 0) == 0)
                              cpus = parse_int_argument(word.substr(5), "cpus");
                            else
                              throw ScriptArgumentError("expected memory=MB or cpus=N, not " +
                                                        quoted_excerpt(word));
                          }
                          if (memory <= 0 || cpus <= 0)
                            throw ScriptArgumentError("memory and cpus must be positive");
                          // Reached only once every word has parsed and both values are positive,
                          // so a rejected command leaves the profile as it was.
                          device.set_profile(memory, cpus);
                        }});
}

// Reads two arguments without counting them, so the caller must make sure both are there.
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
