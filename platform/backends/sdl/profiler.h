// The frame profiler (F2): for each world frame, the milliseconds of game logic (every
// component hook), of physics (its steps, less the trigger and collision hooks they run) and of
// drawing and presenting, the draw calls, and the live objects and components; shown as a
// rolling graph with the worst frame of the last second marked. It measures only while shown,
// through the world's hook timer and a timing wrapper around the world's simulation.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>

#include "platform/backends/sdl/tool_rect.h"
#include "platform/engine/world.h"

namespace velmaro {

struct FrameCost {
  double at = 0;  // the frame's start, in unscaled game seconds
  double logic_ms = 0;
  double physics_ms = 0;
  double render_ms = 0;
  double total_ms = 0;  // from the frame's start to the end of its drawing
  int draw_calls = 0;
  int objects = 0;
  int components = 0;
};

class Profiler final : private World::HookTimer, private Simulation {
 public:
  // Keeps the costs of the latest `frames_kept` frames.
  Profiler(World& world, std::size_t frames_kept);
  ~Profiler() override;
  Profiler(const Profiler&) = delete;
  Profiler& operator=(const Profiler&) = delete;

  // Starts or stops measuring.
  void set_measuring(bool on);
  bool measuring() const { return measuring_; }

  // A world frame begins; the one before it is complete.
  void frame_begun();
  // The frame has been drawn and presented, with that many draw calls.
  void frame_drawn(std::chrono::steady_clock::duration spent, int draw_calls);

  const std::deque<FrameCost>& frames() const { return frames_; }  // oldest first
  // The index in frames() of the worst frame of the last second, or -1 with none.
  int worst_of_last_second() const;

  // Draws the profiler's window; returns its rectangle on screen.
  ToolRect draw();

 private:
  void add(const TypeInfo& type, std::chrono::steady_clock::duration spent) override;
  void step(float seconds) override;
  void finish_frame();

  World& world_;
  std::size_t frames_kept_;
  bool measuring_ = false;
  Simulation* physics_ = nullptr;  // the world's own, while the wrapper stands in for it
  World::HookTimer* previous_timer_ = nullptr;
  bool in_frame_ = false;
  bool in_step_ = false;
  std::chrono::steady_clock::time_point frame_start_;
  std::chrono::steady_clock::duration hooks_in_step_{};
  FrameCost current_;
  std::deque<FrameCost> frames_;
};

}  // namespace velmaro
