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

  // Starts the effect afresh; with_children also starts every particle system below the
  // object in its hierarchy.
  void play(bool with_children = true);
  void stop(bool with_children = true);
  bool is_playing() const { return run_->playing; }
  int plays() const { return run_->plays; }  // how many times it was started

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
