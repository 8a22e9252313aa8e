// The intermediate loading page: one second of game time after it is first enabled it begins
// loading `levelName` in the background. It does not read "LevelName"; its own field decides.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/engine/type_registry.h"

namespace velmaro {

class SceneOperation;

class scene2 : public Component {
 private:
  std::shared_ptr<SceneOperation> async;  // the load this page began; kept, read by nothing

 public:
  std::string levelName;

  void on_start() override;
  static void describe(TypeBuilder<scene2>& type) { type.field("levelName", &scene2::levelName); }

 private:
  Routine LoadAfterWait();
};

}  // namespace velmaro
