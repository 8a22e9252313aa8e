// The headless backend, and who may include it: app/ and the tests and benchmarks that run
// the game without a window. The desktop services a script drives and the dump shows, the
// simulated ad networks, and nothing drawn. Runs are exact: the same script gives the same
// state.
#pragma once

#include <memory>
#include <vector>

#include "platform/backends/backend.h"
#include "platform/backends/headless/quit_signals.h"
#include "platform/backends/shared/desktop_services.h"

namespace velmaro {

class HeadlessBackend final : public Backend {
 public:
  std::string_view name() const override { return "headless"; }
  // SIGINT and SIGTERM quit from start to stop, as closing the window does.
  void start(const BackendSetup& setup, Services& services) override {
    desktop_.start(setup, services);
    quit_signals_ = std::make_unique<QuitSignals>();
  }
  void attach(World& world) override { desktop_.attach(world); }
  void stop() override { quit_signals_.reset(); }
  void begin_frame(double unscaled_now_seconds) override {
    desktop_.begin_frame(unscaled_now_seconds);
  }
  void end_frame(World&) override {}
  void show_status(std::string_view) override {}
  bool quit_requested() const override {
    return desktop_.quit_requested() || (quit_signals_ && quit_signals_->received());
  }
  // The desktop services' commands, and a screenshot that says nothing is drawn.
  void add_script_commands(ScriptRunner& script, World& world) override;
  std::vector<DumpSection> dump_sections() override { return desktop_.dump_sections(); }

  DesktopServices& desktop() { return desktop_; }

 private:
  DesktopServices desktop_;
  std::unique_ptr<QuitSignals> quit_signals_;
};

}  // namespace velmaro
