#include "traffic_fx/col_calculate.h"

#include <algorithm>
#include <array>

#include "platform/engine/contact.h"
#include "platform/engine/log.h"
#include "platform/engine/shape.h"
#include "platform/engine/world.h"
#include "platform/packages/vehicle.h"
#include "traffic_fx/point_text.h"

namespace velmaro {
namespace {

constexpr float kMinSparkSpeed = 3.0f;  // world units a second
constexpr std::array<int, 3> kSparkLayers{0, 10, 13};
// The contact goes to the log in the default text form of a point: "(12.30, 0.50, -40.00)".
constexpr int kContactDecimals = 2;

bool is_spark_layer(int layer) {
  return std::find(kSparkLayers.begin(), kSparkLayers.end(), layer) != kSparkLayers.end();
}

}  // namespace

void ColCalculate::on_start() {
  const ObjectShape* shape = object().shape();
  rig = shape && shape->body ? Ref<Object>(&object()) : Ref<Object>();
}

void ColCalculate::on_collision_begin(const Collision& collision) {
  if (!get<Vehicle>().player_driven()) return;
  // The rigid body's speed from just before the impact: by the time the collision is heard, a
  // head-on crash has already stopped the body. Without a rigid body the reference throws.
  // Written so that a speed that is not a number stops here too.
  rig.get();
  if (!(glm::length(collision.velocity_before) >= kMinSparkSpeed)) return;
  if (!is_spark_layer(collision.layer)) return;
  if (collision.contacts.empty()) return;
  const vec3 contact = collision.contacts.front();
  log_info(point_text(contact, kContactDecimals));
  Object& made = world().clone(*spark, contact, quat(1.0f, 0.0f, 0.0f, 0.0f));
  destroyparticle.push_back(Ref<Object>(&made));
}

void ColCalculate::on_frame() {
  if (!get<Vehicle>().player_driven()) return;
  const std::size_t n = destroyparticle.size();
  if (n < 2) return;
  // A spark that removed itself has nothing left to destroy.
  for (std::size_t i = 0; i + 1 < n; ++i)
    if (Object* older = destroyparticle[i].get_or_null()) world().destroy(*older);
  destroyparticle.erase(destroyparticle.begin(), destroyparticle.begin() + (n - 1));
}

nlohmann::json ColCalculate::dump_state() const {
  return {{"sparks", destroyparticle.size()}};
}

void ColCalculate::describe(TypeBuilder<ColCalculate>& type) {
  type.field("spark", &ColCalculate::spark);
}

}  // namespace velmaro
