/*
 * Shows or hides the panel each frame according to whether `driven_by_player` is set, and writes
 * the speed while it is.
 */
#include "platform/packages/vehicle_dashboard.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/packages/vehicle.h"

namespace velmaro {

void VehicleDashboard::on_start() {
  panel->set_active(false);
}

void VehicleDashboard::on_frame() {
  const Vehicle* vehicle = Vehicle::driven_by_player.get_or_null();
  panel->set_active(vehicle != nullptr);
  if (!vehicle) return;
  // The sign goes before rounding: -11.6 m/s is 41.76 km/h and reads 42.
  const long kmh = std::lround(std::abs(vehicle->forward_speed()) * kKmhPerMetreASecond);
  speedometer->text = fmt::format("{} km/h", kmh);
}

void VehicleDashboard::describe(TypeBuilder<VehicleDashboard>& type) {
  type.field("panel", &VehicleDashboard::panel)
      .field("speedometer", &VehicleDashboard::speedometer);
}

}  // namespace velmaro
