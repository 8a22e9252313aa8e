// Sets the far clip plane of the camera on its own object from the device's memory, once,
// when the object is created. The four distances are set in the editor, one per memory band.
#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"

namespace velmaro {

class CamFar : public Component {
 public:
  // Far-clip distances in world units.
  std::int32_t ram1 = 0;  // up to 1200 MB
  std::int32_t ram2 = 0;  // up to 2500 MB
  std::int32_t ram3 = 0;  // up to 3500 MB
  std::int32_t ram4 = 0;  // above 3500 MB

  void on_create() override;
  static void describe(TypeBuilder<CamFar>& type) {
    type.field("ram1", &CamFar::ram1)
        .field("ram2", &CamFar::ram2)
        .field("ram3", &CamFar::ram3)
        .field("ram4", &CamFar::ram4);
  }
};

}  // namespace velmaro
