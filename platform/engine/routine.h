// Routines: C++20 coroutines run by the engine on the main thread.
//
//   Routine pan() {
//     co_await wait_seconds(1.0f);   // game seconds; held while the time scale is 0
//     panel->set_active(false);
//   }
//   start_routine(pan());
//
// A routine runs at once until its first wait, then resumes in a later frame. It ends with
// the object of the component that started it.
#pragma once

#include <exception>
#include <utility>

#include "platform/engine/coroutine.h"

namespace velmaro {

enum class WaitKind { none, seconds, end_of_frame, next_frame };

struct WaitRequest {
  WaitKind kind = WaitKind::none;
  float seconds = 0.0f;
};

class Routine {
 public:
  struct promise_type {
    WaitRequest wait;
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(coroutine::handle<promise_type>::from_promise(*this));
    }
    coroutine::suspend_always initial_suspend() noexcept { return {}; }
    coroutine::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = coroutine::handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  promise_type& promise() const { return handle_.promise(); }
  void resume() { handle_.resume(); }
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

 private:
  Handle handle_;
};

struct WaitAwaiter {
  WaitRequest request;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const noexcept { handle.promise().wait = request; }
  void await_resume() const noexcept {}
};

// Resumes once `seconds` of game time have passed (at the earliest in the next frame).
inline WaitAwaiter wait_seconds(float seconds) {
  return {{WaitKind::seconds, seconds}};
}
// Resumes after this frame's GUI pass and delayed destructions, before scene changes.
inline WaitAwaiter end_of_frame() {
  return {{WaitKind::end_of_frame, 0.0f}};
}
// Resumes in the next frame, after the per-frame hooks.
inline WaitAwaiter next_frame() {
  return {{WaitKind::next_frame, 0.0f}};
}

}  // namespace velmaro
