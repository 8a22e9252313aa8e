// Ad-service handlers that run as hooks of the component that subscribed them. The services
// deliver events at the start of a frame, outside any hook: wrapping each handler this way
// reports an error in it like any hook's, and a handler whose component has ended does nothing
// (the services keep banner views and the rewarded video for the whole run).
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/engine/ref.h"
#include "platform/engine/world.h"

namespace velmaro {

// `body(component, event arguments...)` as a hook named `hook` of `component`.
template <class C, class F>
auto as_hook(C& component, const char* hook, F body) {
  return [self = Ref<C>(&component), hook, body = std::move(body)](const auto&... args) {
    C* live = self.get_or_null();
    if (!live) return;
    live->world().run_hook(*live, hook, [&] { body(*live, args...); });
  };
}

// The ad object a component made when it started; reading it before then throws
// MissingReference, which ends the calling handler.
template <class T>
T& need_ad(const std::shared_ptr<T>& ad, const char* what) {
  if (!ad) throw MissingReference(std::string(what) + " is not made yet");
  return *ad;
}

}  // namespace velmaro
