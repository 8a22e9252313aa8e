// Deferred work counted in game time: deferred calls of named operations, routines and
// delayed destruction. Entries due at the same time run in the order they were made.
#pragma once

#include <cstdint>
#include <queue>
#include <string>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace velmaro {

class Component;
class Object;
class World;

class Scheduler {
 public:
  explicit Scheduler(World& world) : world_(world) {}

  void call_later(Component& component, std::string operation, double due);
  void start(Component& component, Routine routine);
  void destroy_later(Object& object, double due);

  // Each runs what is due by `now`, including what running it makes due again by then.
  void run_due_calls_and_routines(double now);
  void run_end_of_frame();
  void run_next_frame();
  void run_due_destructions(double now);

  std::size_t pending_calls() const { return calls_.size(); }
  std::size_t pending_routines() const;

 private:
  struct Call {
    double due;
    std::uint64_t order;
    Ref<Component> target;
    std::string operation;
  };
  struct Waiting {
    double due;
    std::uint64_t order;
    Ref<Component> owner;
    LifeToken object_life;
    Routine routine;
    long filed_frame = 0;
  };
  struct Destruction {
    double due;
    std::uint64_t order;
    Ref<Object> target;
  };
  template <class T>
  struct Later {
    bool operator()(const T& a, const T& b) const {
      return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
  };

  // Resumes a routine and files it by what it waits for next.
  void resume(Waiting entry);
  void file(Waiting entry);

  World& world_;
  std::uint64_t next_order_ = 0;
  std::priority_queue<Call, std::vector<Call>, Later<Call>> calls_;
  // Routines waiting in seconds; a vector kept as a heap so that entries can be moved out.
  std::vector<Waiting> timed_;
  std::vector<Waiting> end_of_frame_;
  std::vector<Waiting> next_frame_;
  std::priority_queue<Destruction, std::vector<Destruction>, Later<Destruction>> destructions_;
};

}  // namespace velmaro
