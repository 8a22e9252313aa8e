#include "ads/aspect_ratio.h"

#include "platform/engine/camera.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace velmaro {

void Aspect_ratio::on_create() {
  if (ratio.alive() && ratio.get_or_null() != this) {
    destroy(object());
    return;
  }
  object().keep_across_loads();
  ratio = this;
}

void Aspect_ratio::On_panel() {
  Camera* camera = world().main_camera();
  if (!camera) throw MissingReference("no main camera");
  // The wide test is in single precision; the 16:9 test widens a second reading to double
  // and compares with the double 1.6, so a 16:10 screen (1.6f, just above it) counts as 16:9.
  if (camera->aspect() >= 2.0f) {
    log_info("18:9");
    panel_18_9->set_active(true);
  } else if (static_cast<double>(camera->aspect()) >= 1.6) {
    log_info("16:9");
    panel_16_9->set_active(true);
  } else {
    log_info("4:3");
    panel_4_3->set_active(true);
  }
}

void Aspect_ratio::describe(TypeBuilder<Aspect_ratio>& type) {
  type.field("panel_18_9", &Aspect_ratio::panel_18_9)
      .field("panel_16_9", &Aspect_ratio::panel_16_9)
      .field("panel_4_3", &Aspect_ratio::panel_4_3)
      .operation("On_panel", &Aspect_ratio::On_panel);
}

}  // namespace velmaro
