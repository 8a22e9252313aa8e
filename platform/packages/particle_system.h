// A particle effect. Playing and stopping are all the game sees of it; a one-shot effect
// stops by itself after its duration and may then remove its object.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"
#include "platform/packages/fresh_on_copy.h"

namespace velmaro {

class ParticleSystem : public Component {
 public:
  bool play_on_start = false;
  bool looping = true;
  float duration = 1.0f;              // game seconds of one run of a one-shot effect
  bool destroy_when_stopped = false;  // removes the object once a one-shot run ends

  // --- The emitter: particles leave the object's origin in a cone about `direction` ---
  float rate = 20.0f;          // particles per game second while playing
  float lifetime = 1.5f;       // game seconds each particle lives
  float speed = 1.0f;          // world units per second at birth
  float spread = 25.0f;        // the cone's half angle, degrees
  vec3 direction{0, 1, 0};     // in the object's local frame
  float gravity = 0.0f;        // world units per second squared, downwards
  float particle_size = 0.3f;  // world units across
  vec3 color{1.0f};            // linear RGB; particles fade out over their life

  // Starts the effect afresh; with_children also starts every particle system below the
  // object in its hierarchy.
  void play(bool with_children = true);
  void stop(bool with_children = true);
  bool is_playing() const { return run_->playing; }
  int plays() const { return run_->plays; }               // how many times it was started
  double started_at() const { return run_->started_at; }  // game seconds of the last start

  void on_start() override;
  void on_frame() override;
  nlohmann::json dump_state() const override;
  static void describe(TypeBuilder<ParticleSystem>& type);

 private:
  struct Run {
    bool playing = false;
    int plays = 0;
    double started_at = 0.0;  // game seconds
  };
  void play_self();
  FreshOnCopy<Run> run_;
};

}  // namespace velmaro
