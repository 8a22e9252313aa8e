// The follow camera: it looks at a point `aim_offset` above its target from `distance` away,
// along the direction given by its two orbit angles. The distance it is placed at glides
// towards `distance` (each frame closes distance_rate × frame time of the gap), so a changed
// distance is reached smoothly; the aim offset applies at once.
//
// Start routine: the steps others put first run in the order they end up in, then the
// camera's own: show or hide the cursor by `cursor_visible`, and take the orbit angles from
// the camera's current rotation (yaw, pitch). A step that throws ends the whole routine.
// The camera's own rotation is its object's rotation.
//
// Every frame the player's look input (Input::look_axis) turns the orbit: right turns the yaw,
// up lowers the pitch, which stays within config/controls.json's camera limits.
// While the target rides in the vehicle the player drives, the orbit swings round behind the
// vehicle as it drives forwards (vehicle_camera.h); while it rides the horse, behind the horse
// whenever the horse moves or turns. A hard hit of that vehicle shakes the camera in proportion
// to the hit's speed (config/vehicles.json's camera), fading.
//
// The camera never ends inside a solid of config/controls.json's camera.obstacle_layers: a
// sphere of camera.obstacle_radius is swept from the aim point towards the place it wants, and
// the camera stops where the sphere first touches one, at once; once the way clears it glides
// back out as it glides to a new distance. The target's own body and those carrying it (the
// horse, the vehicle) are no obstacle.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"
#include "platform/packages/play_tuning.h"
#include "platform/packages/vehicle_camera.h"

namespace velmaro {

class FollowCamera : public Component {
 public:
  Ref<Object> target;
  float distance = 5.0f;        // world units behind the aim point
  vec3 aim_offset{0, 1.5f, 0};  // world units from the target's position; y is the aim height
  float distance_rate = 5.0f;   // per second
  bool cursor_visible = false;  // applied when the camera starts
  float orbit_yaw = 0.0f;       // degrees about the vertical axis
  float orbit_pitch = 0.0f;     // degrees, positive looks down
  CameraTuning look_limits;     // from config/controls.json when the camera starts

  FollowCamera() = default;
  // A copy takes the editor fields; start steps stay with the original.
  FollowCamera(const FollowCamera& other);

  // Runs `step` before every step added so far and before the camera's own. A step may run
  // after whatever added it is gone: capture handles (Ref), not raw pointers.
  void add_start_step_first(std::function<void()> step);

  bool cursor_shown() const { return cursor_shown_; }
  float placed_distance() const { return placed_distance_; }
  float shake() const;     // world units the camera shakes by now
  vec3 aim_point() const;  // throws MissingReference without a target

  void on_start() override;
  void on_frame() override;
  nlohmann::json dump_state() const override;
  static void describe(TypeBuilder<FollowCamera>& type);

 private:
  void follow_look();
  void swing_behind_carrier();
  void keep_out_of_solids(vec3 aim, const quat& facing);
  // Shakes the camera after the driven vehicle's hard hits, fading.
  vec3 crash_shake();

  std::vector<std::function<void()>> start_steps_;
  std::optional<VehicleCamera> swing_;
  bool cursor_shown_ = true;
  float placed_distance_ = 0.0f;
  bool placed_ = false;
  std::uint32_t obstacle_mask_ = 0;
  int crashes_seen_ = 0;
  float shake_ = 0.0f;       // world units, at its start
  float shake_left_ = 0.0f;  // seconds  // camera.obstacle_layers, resolved when the camera starts
};

}  // namespace velmaro
