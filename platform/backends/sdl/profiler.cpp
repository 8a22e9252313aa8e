/*
 * Fills one cost record per displayed frame by standing in for the world's hook timer and its
 * simulation, and shows the kept records in an ImGui window. While measuring is on, frame_begun
 * opens a record, the world's calls to add and step fill it, and frame_drawn closes it and appends
 * it to a bounded history. The world holds a plain pointer to this object during that time, so
 * turning measuring off has to put back what was there before.
 */
#include "platform/backends/sdl/profiler.h"

#include <imgui.h>

#include <algorithm>
#include <vector>

namespace velmaro {
namespace {

using Clock = std::chrono::steady_clock;

// Keeps the part below a millisecond: 1500 microseconds give 1.5.
double ms(Clock::duration spent) {
  return std::chrono::duration<double, std::milli>(spent).count();
}

}  // namespace

Profiler::Profiler(World& world, std::size_t frames_kept)
    : world_(world), frames_kept_(frames_kept) {}

// Takes the world's pointers to this object back out, so the world must still exist at this point.
Profiler::~Profiler() {
  set_measuring(false);
}

void Profiler::set_measuring(bool on) {
  // Without this, a second switch-on would save this profiler as its own previous timer, and add
  // would call itself without end.
  if (on == measuring_) return;
  measuring_ = on;
  if (on) {
    previous_timer_ = world_.hook_timer();
    world_.set_hook_timer(this);
    physics_ = world_.simulation();
    // With no simulation there is nothing to wrap, so step is reached only when physics_ is set.
    if (physics_) world_.set_simulation(this);
  } else {
    world_.set_hook_timer(previous_timer_);
    if (physics_) world_.set_simulation(physics_);
    physics_ = nullptr;
    // Dropping the history and the open record makes the next measurement start without a gap in
    // its graph.
    frames_.clear();
    in_frame_ = false;
  }
}

void Profiler::add(const TypeInfo& type, Clock::duration spent) {
  // The timer that was replaced still hears of each hook.
  if (previous_timer_) previous_timer_->add(type, spent);
  current_.logic_ms += ms(spent);
  // Hook time inside a physics step is logic; it is also summed here so that step can take it off
  // its own time.
  if (in_step_) hooks_in_step_ += spent;
}

void Profiler::step(float seconds) {
  const auto started = Clock::now();
  hooks_in_step_ = {};
  in_step_ = true;
  physics_->step(seconds);
  in_step_ = false;
  // A step of 5 ms that ran 2 ms of hooks adds 3 ms here, the 2 ms being in logic_ms already. The
  // sum covers several steps in one frame.
  current_.physics_ms += ms(Clock::now() - started - hooks_in_step_);
}

void Profiler::frame_begun() {
  if (!measuring_) return;
  // Several frames of the world may run before one is drawn: they count as one displayed frame.
  if (in_frame_) return;
  in_frame_ = true;
  frame_start_ = Clock::now();
  current_ = {};
  current_.at = world_.time().unscaled_now();
}

void Profiler::frame_drawn(Clock::duration spent, int draw_calls) {
  // Measuring may have been switched on after the frame began, which leaves no record to close.
  if (!measuring_ || !in_frame_) return;
  current_.render_ms += ms(spent);
  current_.draw_calls += draw_calls;
  finish_frame();
}

void Profiler::finish_frame() {
  // Taken before the counting below, so that walking the objects does not lengthen the frame it
  // reports.
  current_.total_ms = ms(Clock::now() - frame_start_);
  const auto objects = world_.objects();
  current_.objects = static_cast<int>(objects.size());
  current_.components = 0;
  for (const Object* object : objects)
    for (const auto& component : object->components()) current_.components += component->alive();
  frames_.push_back(current_);
  while (frames_.size() > frames_kept_) frames_.pop_front();
  in_frame_ = false;
}

// Walks back from the newest frame and stops at the first that is a full second older: with the
// newest at 10.0, one at 9.2 counts and one at 9.0 does not. Of equal totals the newer wins.
int Profiler::worst_of_last_second() const {
  if (frames_.empty()) return -1;
  int worst = static_cast<int>(frames_.size()) - 1;
  for (int i = worst; i >= 0 && frames_[i].at > frames_.back().at - 1.0; --i)
    if (frames_[i].total_ms > frames_[worst].total_ms) worst = i;
  return worst;
}

ToolRect Profiler::draw() {
  const ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, 10), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x * 0.45f, io.DisplaySize.y * 0.35f),
                           ImGuiCond_FirstUseEver);
  // Wide enough for its widest line with the largest figures it shows.
  const float widest =
      ImGui::CalcTextSize(
          "worst of the last second: 000.00 ms (logic 000.00, physics 000.00, rendering 000.00)")
          .x +
      ImGui::GetStyle().WindowPadding.x * 2.0f;
  ImGui::SetNextWindowSizeConstraints(ImVec2(std::min(widest, io.DisplaySize.x), 0.0f),
                                      ImVec2(FLT_MAX, FLT_MAX));
  const bool open = ImGui::Begin("Profiler", nullptr, ImGuiWindowFlags_NoFocusOnAppearing);
  // Read even when the window is collapsed, since its title bar still takes presses; End must
  // follow Begin in that case too.
  const ToolRect rect = current_window_rect();
  if (!open) {
    ImGui::End();
    return rect;
  }
  if (frames_.empty()) {
    ImGui::TextUnformatted("Measuring from the next frame.");
    ImGui::End();
    return rect;
  }
  const FrameCost& last = frames_.back();
  ImGui::Text("logic %.2f ms  physics %.2f ms  rendering %.2f ms  (frame %.2f ms)", last.logic_ms,
              last.physics_ms, last.render_ms, last.total_ms);
  ImGui::Text("%d draw calls, %d objects, %d components", last.draw_calls, last.objects,
              last.components);

  std::vector<float> totals;
  totals.reserve(frames_.size());
  // Starting at 1 ms keeps the graph's scale from shrinking to nothing when frames cost almost no
  // time.
  float highest = 1.0f;
  for (const auto& frame : frames_) {
    totals.push_back(static_cast<float>(frame.total_ms));
    highest = std::max(highest, totals.back());
  }
  // The history is not empty here, so the index is never -1.
  const int worst = worst_of_last_second();
  const FrameCost& bad = frames_[worst];
  // Leaves a row under the graph for the closing text line, and keeps a drawable size when the
  // window is very small.
  const ImVec2 size(std::max(ImGui::GetContentRegionAvail().x, 50.0f),
                    std::max(ImGui::GetContentRegionAvail().y - ImGui::GetFrameHeight(), 40.0f));
  ImGui::PlotLines("##frames", totals.data(), static_cast<int>(totals.size()), 0, nullptr, 0.0f,
                   highest * 1.1f, size);
  // The worst frame's mark: a line across the graph at its place in time.
  const ImVec2 low = ImGui::GetItemRectMin();
  const ImVec2 high = ImGui::GetItemRectMax();
  // With 101 frames and the worst at index 75 the mark stands at 0.75 of the width; a single frame
  // would divide by zero, so it goes in the middle.
  const float place =
      totals.size() > 1 ? static_cast<float>(worst) / static_cast<float>(totals.size() - 1) : 0.5f;
  const float x = low.x + (high.x - low.x) * place;
  ImGui::GetWindowDrawList()->AddLine(ImVec2(x, low.y), ImVec2(x, high.y),
                                      IM_COL32(255, 80, 60, 255), 2.0f);
  ImGui::Text("worst of the last second: %.2f ms (logic %.2f, physics %.2f, rendering %.2f)",
              bad.total_ms, bad.logic_ms, bad.physics_ms, bad.render_ms);
  ImGui::End();
  return rect;
}

}  // namespace velmaro
