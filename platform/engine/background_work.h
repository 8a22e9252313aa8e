// How work handed to the background runs. The web build has no threads: there the work runs
// when its result is first asked for, inside the frame loop.
#pragma once

#include <future>

namespace velmaro {

#ifdef __EMSCRIPTEN__
inline constexpr std::launch kBackgroundLaunch = std::launch::deferred;
#else
inline constexpr std::launch kBackgroundLaunch = std::launch::async;
#endif

}  // namespace velmaro
