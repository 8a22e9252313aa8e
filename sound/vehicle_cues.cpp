/*
 * Engine and tyre loops are held per vehicle from its current speed and the keys, and starts and
 * stops come from comparing its status with that of the previous update. Collisions come in
 * through collided, which keeps the pairs of objects already heard until end_step clears them. A
 * step therefore has to be closed with end_step, or later hits between the same two objects stay
 * silent.
 */
#include "sound/vehicle_cues.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/object.h"
#include "platform/services/input.h"
#include "platform/services/sound.h"

namespace velmaro {
namespace {

bool any_held(const Input& input, const std::vector<std::string>& keys) {
  return std::any_of(keys.begin(), keys.end(),
                     [&](const auto& key) { return input.key_held(key); });
}

}  // namespace

float VehicleCues::engine_pitch(float speed, float throttle) const {
  // Speed counts without its sign, so reversing sounds like driving forward. With idle 0.8, 0.02
  // per unit of speed and 0.1 for throttle, speed -20 at full throttle gives 0.8 + 0.4 + 0.1 =
  // 1.3, if the maximum allows it.
  return std::min(tuning_.idle_pitch + tuning_.pitch_per_speed * std::abs(speed) +
                      tuning_.throttle_pitch * throttle,
                  tuning_.max_pitch);
}

float VehicleCues::engine_loudness(float speed, float throttle) const {
  return std::min(tuning_.idle_loudness + tuning_.loudness_per_speed * std::abs(speed) +
                      tuning_.throttle_loudness * throttle,
                  1.0f);
}

void VehicleCues::update(const std::vector<Vehicle*>& vehicles, const Input& input, Sound& sound) {
  std::map<std::uint64_t, VehicleStatus> seen;
  for (Vehicle* vehicle : vehicles) {
    const Object& object = vehicle->object();
    const vec3 at = object.position();
    // A vehicle not in the last update is compared with its own status, so one first seen already
    // driven by the player does not sound a start.
    const VehicleStatus before =
        status_.contains(object.id()) ? status_[object.id()] : vehicle->status;
    seen[object.id()] = vehicle->status;
    const bool driven = vehicle->player_driven();
    if (driven && before != VehicleStatus::player) sound.play("engine_start", at);
    if (!driven && before == VehicleStatus::player) sound.play("engine_stop", at);
    // A vehicle that is neither driven nor traffic stays silent past this point.
    if (!driven && vehicle->status != VehicleStatus::traffic) continue;

    // Traffic shares one engine entry, whatever its kind. A missing entry drops the loop but
    // leaves the tyres to be judged.
    const auto engine = tuning_.engines.find(driven ? vehicle->kind : std::string("traffic"));
    const float speed = vehicle->forward_speed();
    float throttle = 0.0f;
    if (driven)
      throttle = any_held(input, keys_.throttle) || any_held(input, keys_.brake) ? 1.0f : 0.0f;
    if (engine != tuning_.engines.end())
      sound.hold(engine->second, object.id(), at, engine_loudness(speed, throttle),
                 engine_pitch(speed, throttle));
    if (!driven || std::abs(speed) < tuning_.squeal_min_speed) continue;
    // The part of the velocity along the vehicle's right axis is its sideways slip.
    const float sideways = std::abs(glm::dot(vehicle->velocity(), object.right()));
    const float slide = sideways / tuning_.squeal_slip;
    const float handbrake = any_held(input, keys_.handbrake) ? 0.8f : 0.0f;
    // A slide of 1.2 alone gives loudness 0.6 and one of 2 gives 1.0; the handbrake gives at least
    // 0.8.
    if (slide >= 1.0f || handbrake > 0.0f)
      sound.hold("tyres", object.id(), at,
                 std::clamp(std::max(handbrake, 0.5f * slide), 0.0f, 1.0f), 1.0f);
  }
  // Replacing the whole map forgets vehicles that were not in this update's list.
  status_ = std::move(seen);
}

void VehicleCues::collided(Object& self, const Collision& collision, Sound& sound) {
  const Vehicle* vehicle = self.find<Vehicle>();
  if (!vehicle) return;
  // Taking the larger of the two speeds lets a standing vehicle that is struck still sound the
  // hit.
  const float impact =
      std::max(glm::length(collision.velocity_before), glm::length(collision.relative_velocity));
  // Written as a negation, the test also turns away an impact that is not a number.
  if (!(impact >= tuning_.thump_min_speed)) return;
  const vec3 at = collision.contacts.empty() ? self.position() : collision.contacts.front();
  // Two vehicles hear one hit each; it sounds once.
  const std::pair<std::uint64_t, std::uint64_t> pair = std::minmax(self.id(), collision.other.id());
  if (std::find(heard_pairs_.begin(), heard_pairs_.end(), pair) != heard_pairs_.end()) return;
  heard_pairs_.push_back(pair);
  const float loudness = std::clamp(impact / tuning_.thump_full_speed, 0.05f, 1.0f);
  sound.play("thump", at, loudness);
  const auto& layers = tuning_.scrape_layers;
  if (vehicle->player_driven() &&
      glm::length(collision.velocity_before) >= tuning_.scrape_min_speed &&
      std::find(layers.begin(), layers.end(), collision.layer) != layers.end() &&
      !collision.contacts.empty())
    sound.play("scrape", at, loudness);
}

}  // namespace velmaro
