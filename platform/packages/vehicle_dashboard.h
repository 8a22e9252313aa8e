// The dashboard of the vehicle the player drives: `panel` (the vehicle's own controls) shows
// while the player drives any vehicle and hides otherwise, and `speedometer` reads the
// vehicle's speed, "42 km/h", whole kilometres an hour forwards or backwards.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"
#include "platform/engine/ui.h"

namespace velmaro {

class VehicleDashboard : public Component {
 public:
  Ref<Object> panel;
  Ref<UiText> speedometer;

  void on_start() override;
  void on_frame() override;
  static void describe(TypeBuilder<VehicleDashboard>& type);
};

}  // namespace velmaro
