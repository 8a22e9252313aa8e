#include "platform/packages/vehicle.h"

#include <nlohmann/json.hpp>

namespace velmaro {

float Vehicle::speed() const {
  return glm::length(velocity());
}

nlohmann::json Vehicle::dump_state() const {
  return {{"status", static_cast<std::int32_t>(status)}};
}

void Vehicle::describe(TypeBuilder<Vehicle>& type) {
  type.field("status", &Vehicle::status);
}

}  // namespace velmaro
