// How far the intermediate loading page has come, on its bar: the page's wait before it begins
// loading fills most of it, the load of the next scene the rest; full once the load is done.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"
#include "platform/engine/ui.h"

namespace velmaro {

class LoadingProgress : public Component {
 public:
  Ref<UiProgressBar> bar;
  float wait_seconds = 1.0f;  // game seconds the page waits before it loads

  void on_frame() override;
  static void describe(TypeBuilder<LoadingProgress>& type);

 private:
  float waited_ = 0.0f;
};

}  // namespace velmaro
