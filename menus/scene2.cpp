#include "menus/scene2.h"

#include "platform/engine/scenes.h"
#include "platform/engine/world.h"

namespace velmaro {
namespace {

constexpr float kWaitSeconds = 1.0f;  // game time: held while the time scale is 0

}  // namespace

void scene2::on_start() {
  start_routine(LoadAfterWait());
}

Routine scene2::LoadAfterWait() {
  co_await wait_seconds(kWaitSeconds);
  async = world().scenes().load_in_background(levelName, false);
}

}  // namespace velmaro
