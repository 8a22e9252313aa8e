// Game time comes only from frame deltas. The time scale stretches it; at 0 it stands still.
#pragma once

namespace velmaro {

class GameTime {
 public:
  static constexpr float kPhysicsStep = 0.02f;  // fixed physics step, game seconds
  static constexpr int kMaxPhysicsStepsPerFrame = 8;
  static constexpr float kMaxFrameSeconds = 1.0f / 3.0f;  // a longer hitch counts as this long

  double now() const { return now_; }                    // game seconds since start
  double unscaled_now() const { return unscaled_now_; }  // real seconds since start
  float step() const { return in_physics_step_ ? kPhysicsStep : frame_step_; }  // current step
  float frame_step() const { return frame_step_; }  // game seconds of this frame
  float unscaled_frame_step() const { return unscaled_frame_step_; }
  float scale() const { return scale_; }
  void set_scale(float scale) { scale_ = scale < 0.0f ? 0.0f : scale; }
  bool in_physics_step() const { return in_physics_step_; }
  long frame_count() const { return frame_count_; }

 private:
  friend class World;
  double now_ = 0.0;
  double unscaled_now_ = 0.0;
  float frame_step_ = 0.0f;
  float unscaled_frame_step_ = 0.0f;
  float scale_ = 1.0f;
  bool in_physics_step_ = false;
  long frame_count_ = 0;
};

}  // namespace velmaro
