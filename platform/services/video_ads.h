// The video-ad service: video ads by placement. A placement is named by a string; the
// service also has a default placement. It loads its placements by itself once initialised
// and again after each showing; until it is initialised no placement is ready.
//
// A result callback is called on the main thread at the start of a later frame, never
// inside the call that caused it.
#pragma once

#include <functional>
#include <string_view>

namespace velmaro {

enum class ShowResult { failed, skipped, finished };

using ShowResultHandler = std::function<void(ShowResult)>;

class VideoAds {
 public:
  virtual ~VideoAds() = default;

  // False on a platform that has no video ads; initialise() then does nothing.
  virtual bool is_supported() const = 0;
  virtual void initialise(std::string_view game_id, bool test_mode) = 0;  // once per run
  virtual bool is_initialised() const = 0;

  virtual bool is_ready() const = 0;  // the default placement
  virtual bool is_ready(std::string_view placement) const = 0;

  // Showing a placement that is not ready does nothing, except that a given callback is
  // always answered once: with failed when nothing could be shown.
  virtual void show() = 0;  // the default placement
  virtual void show(std::string_view placement) = 0;
  virtual void show(std::string_view placement, ShowResultHandler on_result) = 0;

  // Called by the engine at the start of each frame with the real, unscaled time of the
  // run in seconds; delivers every callback that has come due. Game code never calls it.
  virtual void begin_frame(double now_seconds) = 0;
};

}  // namespace velmaro
