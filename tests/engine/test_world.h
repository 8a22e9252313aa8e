// A world with the engine's types and in-memory services, for engine tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/scenes.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"

namespace velmaro::testing {

// Records every hook it receives as "name:hook".
class Recorder : public Component {
 public:
  // Shared by the whole class, so hooks of several objects land in one list in the order they ran.
  // The pointer owns nothing; while it is null, nothing is recorded.
  static inline std::vector<std::string>* journal = nullptr;
  std::string label;
  int frames = 0;
  std::function<void(Recorder&)> on_frame_do;

  void on_create() override { note("create"); }
  void on_start() override { note("start"); }
  void on_frame() override {
    ++frames;
    note("frame");
    // Runs after the count and the note, so on the first frame the callback already sees frames ==
    // 1.
    if (on_frame_do) on_frame_do(*this);
  }
  void on_destroy() override { note(alive() ? "destroy while alive" : "destroy"); }
  void Ping() { note("Ping"); }
  void Echo(const std::string& what) { note("Echo " + what); }

  static void describe(TypeBuilder<Recorder>& type) {
    type.field("label", &Recorder::label)
        .operation("Ping", &Recorder::Ping)
        .operation("Echo", &Recorder::Echo);
  }

 private:
  // The label wins over the object's name: without one, a Recorder on the object "ticker" writes
  // "ticker:frame".
  void note(const std::string& hook) {
    if (journal) journal->push_back((label.empty() ? object().name() : label) + ":" + hook);
  }
};

inline TypeRegistry& test_types() {
  static TypeRegistry registry = [] {
    TypeRegistry r;
    register_engine_types(r);
    r.add<Recorder>("Recorder");
    return r;
  }();
  return registry;
}

struct TestWorld {
  Services services;
  World world{test_types(), services};
  std::vector<std::string> journal;

  TestWorld() { Recorder::journal = &journal; }
  // Members die in reverse order, `journal` before `world`. Clearing the pointer first keeps a
  // hook that runs while the world is torn down from writing to a dead vector.
  ~TestWorld() { Recorder::journal = nullptr; }

  void frames(int n, float seconds = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) world.run_frame(seconds);
  }
};

}  // namespace velmaro::testing
