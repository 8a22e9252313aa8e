// Starts the particle effect of its object, with those of the object's children, once: when
// the component is first enabled. Disabling and enabling it again does not restart it.
#pragma once

#include "platform/engine/component.h"

namespace velmaro {

class Particle_play : public Component {
 public:
  void on_start() override;
};

}  // namespace velmaro
