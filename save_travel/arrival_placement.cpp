#include "save_travel/arrival_placement.h"

#include "platform/engine/scenes.h"
#include "platform/engine/world.h"
#include "platform/packages/follow_camera.h"
#include "save_travel/save_system.h"

namespace velmaro {

namespace {

constexpr const char* kCityScene = "City";
constexpr float kHalfTurnDegrees = 180.0f;

}  // namespace

void place_on_arrival(FollowCamera& camera) {
  if (camera.world().scenes().active_name() != kCityScene) return;
  const SaveSystem& slot = SaveSystem::instance.get();
  if (!slot.saved) return;

  Object& body = camera.target.get();
  body.set_position(slot.pos);
  // Not wrapped to [0, 360): a yaw of 450 faces the same way as 90.
  const float yaw = slot.rot + kHalfTurnDegrees;
  // The body stays upright. The camera is read again after the body has turned, since it may
  // hang below the body; it keeps its pitch and roll, so only its heading changes.
  body.set_euler_angles({0.0f, yaw, 0.0f});
  const vec3 camera_angles = camera.object().euler_angles();
  camera.object().set_euler_angles({camera_angles.x, yaw, camera_angles.z});
}

void ArrivalPlacement::on_create() {
  FollowCamera& camera = get<FollowCamera>();
  camera.add_start_step_first(
      [handle = Ref<FollowCamera>(&camera)] { place_on_arrival(handle.get()); });
}

}  // namespace velmaro
