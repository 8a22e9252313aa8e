/*
 * Picks one of three modes each frame and rewrites the camera's distance and aim height along with
 * the visibility of both controls. Since each mode sets all four, no mode has to undo what another
 * left behind.
 */
#include "riding/change_camera.h"

#include "platform/packages/user_control.h"
#include "platform/packages/vehicle.h"
#include "platform/services/services.h"
#include "platform/services/settings.h"

namespace velmaro {
namespace {

struct CameraMode {
  float distance;    // world units
  float aim_height;  // world units above the target
};

constexpr CameraMode kRiding{3.5f, 0.25f};
constexpr CameraMode kWalking{2.75f, 1.5f};

// The camera values come first: a missing control object then still leaves them written.
void apply(FollowCamera& camera, CameraMode mode) {
  camera.distance = mode.distance;
  // Only the height is written; the sideways and depth parts of the offset keep their values.
  camera.aim_offset.y = mode.aim_height;
}

}  // namespace

void ChangeCamera::on_start() {
  cam = Ref<FollowCamera>(find<FollowCamera>());
  jump->set_active(true);
  horsepanel->set_active(false);
}

void ChangeCamera::on_frame() {
  // Tested first, so driving wins whatever the state of the user control.
  if (Vehicle::driven_by_player) return Drive();
  if (!Player->get<UserControl>().enabled()) return Change1();
  if (Player->get<UserControl>().enabled()) Change2();
}

void ChangeCamera::Change1() {
  apply(*cam, kRiding);
  jump->set_active(false);
  horsepanel->set_active(true);
}

void ChangeCamera::Change2() {
  apply(*cam, kWalking);
  jump->set_active(true);
  horsepanel->set_active(false);
}

void ChangeCamera::Drive() {
  // Read on the first driven frame and then kept, so later edits to the settings go unnoticed by
  // this component.
  if (!driving_) driving_ = read_vehicle_camera(services().settings().file("vehicles"));
  apply(*cam, {driving_->distance, driving_->aim_height});
  jump->set_active(false);
  horsepanel->set_active(false);
}

void ChangeCamera::describe(TypeBuilder<ChangeCamera>& type) {
  type.field("jump", &ChangeCamera::jump)
      .field("horsepanel", &ChangeCamera::horsepanel)
      .field("Player", &ChangeCamera::Player);
}

}  // namespace velmaro
