#include "riding/change_camera.h"

#include "platform/packages/user_control.h"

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
  camera.aim_offset.y = mode.aim_height;
}

}  // namespace

void ChangeCamera::on_start() {
  cam = Ref<FollowCamera>(find<FollowCamera>());
  jump->set_active(true);
  horsepanel->set_active(false);
}

void ChangeCamera::on_frame() {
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

void ChangeCamera::describe(TypeBuilder<ChangeCamera>& type) {
  type.field("jump", &ChangeCamera::jump)
      .field("horsepanel", &ChangeCamera::horsepanel)
      .field("Player", &ChangeCamera::Player);
}

}  // namespace velmaro
