/*
 * Runs deferred calls, routines and destructions by game time. A routine goes round in a loop:
 * resume() runs it up to its next wait, and file() puts it on the heap for seconds, the
 * end-of-frame list or the next-frame list, from which a later run takes it again. One counter
 * numbers the entries of all kinds, which settles ties between calls and routines.
 */
#include "platform/engine/scheduler.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace velmaro {

void Scheduler::call_later(Component& component, std::string operation, double due) {
  if (!component.type().find_operation(operation)) {
    log_error(component.type_name() + " has no operation \"" + operation + "\" to call later");
    return;
  }
  calls_.push({due, next_order_++, Ref<Component>(&component), std::move(operation)});
}

// The first stretch of the routine runs at once, inside this call. The zero due time and order are
// placeholders; file() sets what the next wait needs.
void Scheduler::start(Component& component, Routine routine) {
  if (!routine.valid()) return;
  resume(
      Waiting{0.0, 0, Ref<Component>(&component), component.object().life(), std::move(routine)});
}

void Scheduler::destroy_later(Object& object, double due) {
  destructions_.push({due, next_order_++, Ref<Object>(&object)});
}

void Scheduler::resume(Waiting entry) {
  if (!entry.object_life->alive || !entry.owner.alive()) return;  // ends with its object
  Component& owner = entry.owner.get();
  entry.routine.resume();
  if (auto error = entry.routine.promise().error) {
    entry.routine.promise().error = nullptr;
    // Rethrown inside run_hook so that the error is handled as one of the owner's hooks. The
    // routine is not filed again.
    world_.run_hook(owner, "routine", [&] { std::rethrow_exception(error); });
    return;
  }
  if (entry.routine.done()) return;
  file(std::move(entry));
}

void Scheduler::file(Waiting entry) {
  const WaitRequest request = entry.routine.promise().wait;
  entry.order = next_order_++;
  entry.filed_frame = world_.time().frame_count();
  switch (request.kind) {
    case WaitKind::seconds:
      entry.due = world_.time().now() + request.seconds;
      timed_.push_back(std::move(entry));
      std::push_heap(timed_.begin(), timed_.end(), Later<Waiting>{});
      break;
    case WaitKind::end_of_frame:
      end_of_frame_.push_back(std::move(entry));
      break;
    // A routine that suspended without naming a wait is resumed in the next frame too.
    case WaitKind::none:
    case WaitKind::next_frame:
      next_frame_.push_back(std::move(entry));
      break;
  }
}

void Scheduler::run_due_calls_and_routines(double now) {
  run_next_frame();
  while (true) {
    const bool call_due = !calls_.empty() && calls_.top().due <= now;
    // The frame check keeps a routine that repeatedly waits 0 seconds from looping here forever:
    // filed in frame 7, it resumes in frame 8 at the earliest.
    const bool routine_due = !timed_.empty() && timed_.front().due <= now &&
                             timed_.front().filed_frame < world_.time().frame_count();
    if (!call_due && !routine_due) return;
    // Merges the two queues by due time, then by order: a call due at 2.0 with order 5 runs after
    // a routine due at 2.0 with order 3.
    const bool call_first =
        call_due &&
        (!routine_due || calls_.top().due < timed_.front().due ||
         (calls_.top().due == timed_.front().due && calls_.top().order < timed_.front().order));
    if (call_first) {
      // Copied and popped before it runs, because the operation may push new calls and change the
      // top.
      Call call = calls_.top();
      calls_.pop();
      if (Component* target = call.target.get_or_null())
        world_.run_hook(*target, "deferred call",
                        [&] { world_.call_operation(*target, call.operation); });
    } else {
      std::pop_heap(timed_.begin(), timed_.end(), Later<Waiting>{});
      Waiting entry = std::move(timed_.back());
      timed_.pop_back();
      resume(std::move(entry));
    }
  }
}

void Scheduler::run_next_frame() {
  std::vector<Waiting> ready;
  std::vector<Waiting> later;
  for (auto& entry : next_frame_)
    (entry.filed_frame < world_.time().frame_count() ? ready : later).push_back(std::move(entry));
  // Stored before anything resumes, since resumed routines file themselves into next_frame_ again.
  next_frame_ = std::move(later);
  for (auto& entry : ready) resume(std::move(entry));
}

void Scheduler::run_end_of_frame() {
  // A routine that waits for the end of the frame again resumes at the next frame's end.
  auto ready = std::move(end_of_frame_);
  end_of_frame_.clear();
  for (auto& entry : ready) resume(std::move(entry));
}

void Scheduler::run_due_destructions(double now) {
  while (!destructions_.empty() && destructions_.top().due <= now) {
    Ref<Object> target = destructions_.top().target;
    destructions_.pop();
    if (Object* object = target.get_or_null()) world_.destroy(*object);
  }
}

std::size_t Scheduler::pending_routines() const {
  return timed_.size() + end_of_frame_.size() + next_frame_.size();
}

}  // namespace velmaro
