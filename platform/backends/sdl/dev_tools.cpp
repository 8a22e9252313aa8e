#include "platform/backends/sdl/dev_tools.h"

#include "platform/backends/headless/headless_backend.h"
#include "platform/backends/sdl/recorder.h"
#include "platform/backends/sdl/sdl_window.h"

namespace velmaro {

DevTools::DevTools(const DevToolsOptions& options, HeadlessBackend& core, SdlWindow& window)
    : core_(core), window_(window) {
  if (!options.record_file) return;
  recorder_ = std::make_unique<Recorder>(*options.record_file);
  // The window's size and the machine's own memory and processors, which a headless run
  // would otherwise take from the configuration.
  recorder_->command(
      {"screen", std::to_string(core_.screen().width()), std::to_string(core_.screen().height())});
  recorder_->command({"device", "memory=" + std::to_string(core_.device().system_memory_mb()),
                      "cpus=" + std::to_string(core_.device().processor_count())});
}

DevTools::~DevTools() = default;

bool DevTools::take_event(const SDL_Event&) {
  return false;
}

void DevTools::record(const std::vector<std::string>& words) {
  if (recorder_) recorder_->command(words);
}

void DevTools::record_tap(const std::string& key) {
  if (recorder_) recorder_->tap(key);
}

void DevTools::input_taken() {
  if (recorder_) recorder_->frame_taken();
}

void DevTools::finish_recording() {
  if (recorder_) recorder_->finish();
}

}  // namespace velmaro
