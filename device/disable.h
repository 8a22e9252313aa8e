// Raises the quality level to its sixth entry (index 5) on a device with at least four
// processors and more than 2000 MB of memory, once, when first enabled; any other device
// keeps the level the project starts with. The level outlives the scene.
#pragma once

#include "platform/engine/component.h"

namespace velmaro {

class Disable : public Component {
 public:
  void on_start() override;
};

}  // namespace velmaro
