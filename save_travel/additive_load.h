// A streaming zone: while the player's body (tagged "Target") is inside its trigger volume,
// the scene `OpenScene` is loaded beside the running ones; when the body leaves, the scene's
// unload is queued and started in the background on the next frame. Both only start: the
// zone neither waits for them nor keeps their progress.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"

namespace velmaro {

class AdditiveLoad : public Component {
 public:
  Ref<Object> Target;     // set in the editor; the zone knows the body by its tag instead
  std::string OpenScene;  // the scene this zone streams in and out

  void on_start() override;
  void on_trigger_enter(const TriggerContact& contact) override;
  void on_trigger_leave(const TriggerContact& contact) override;
  void on_frame() override;
  nlohmann::json dump_state() const override;
  static void describe(TypeBuilder<AdditiveLoad>& type);

 private:
  bool loaded = false;  // from the start of the load until the body leaves
  std::vector<std::string> scenesToUnload;
};

}  // namespace velmaro
