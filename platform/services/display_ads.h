// The display-ad service: banner views, interstitials and the one rewarded video of the
// process, each loaded ahead of use with an ad request.
//
// Index of this file
//   [REQUEST]    AdRequest, AdRequestBuilder
//   [EVENTS]     Subscription, handler types, EarnedReward
//   [BANNER]     AdSize, AdPosition, BannerView
//   [FULLSCREEN] Interstitial, RewardedVideo
//   [SERVICE]    DisplayAds
//
// Events are delivered on the main thread at the start of a later frame, never inside the
// call that caused them. Every subscription adds one more handler call per event, so
// subscribing the same handler twice calls it twice.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmaro {

// [REQUEST] -------------------------------------------------------------------------------

// What one load asks for. Test-device entries are carried in the order they were added.
struct AdRequest {
  std::vector<std::string> test_devices;
};

class AdRequestBuilder {
 public:
  AdRequestBuilder& add_test_device(std::string device_id) {
    request_.test_devices.push_back(std::move(device_id));
    return *this;
  }
  AdRequest build() const { return request_; }

 private:
  AdRequest request_;
};

// [EVENTS] --------------------------------------------------------------------------------

// Names one subscription so that a handler whose owner ends can be removed; 0 names none
// (an empty handler is not subscribed).
using Subscription = std::uint64_t;

struct EarnedReward {
  std::string type;
  double amount = 0;
};

using AdHandler = std::function<void()>;
using RewardHandler = std::function<void(const EarnedReward&)>;

// [BANNER] --------------------------------------------------------------------------------

struct AdSize {
  int width = 0;   // density-independent pixels
  int height = 0;  // density-independent pixels
};

inline constexpr AdSize kStandardBannerSize{320, 50};

enum class AdPosition { top, bottom, top_left, top_right, bottom_left, bottom_right, center };

// A banner is shown as soon as it has loaded, unless hidden. The service refreshes a loaded
// banner by itself now and then; each refresh that fills raises the loaded event again.
// The service keeps every banner view for the rest of the run, so a handler must outlive
// the view or be unsubscribed.
class BannerView {
 public:
  virtual ~BannerView() = default;

  virtual void load(const AdRequest& request) = 0;
  virtual void hide() = 0;
  virtual void show() = 0;
  // Releases the view: it leaves the screen for good, stops refreshing and raises no more
  // events; later loads, shows and subscriptions do nothing.
  virtual void destroy() = 0;

  virtual Subscription on_loaded(AdHandler handler) = 0;  // every fill, refreshes included
  virtual void unsubscribe(Subscription subscription) = 0;
};

// [FULLSCREEN] ----------------------------------------------------------------------------

// A shown interstitial is used up: is_loaded() is false until a new load fills.
// Showing one that is not loaded does nothing. Every showing ends with one closed event.
// The ad lives as long as someone holds it; once released it raises no more events.
class Interstitial {
 public:
  virtual ~Interstitial() = default;

  virtual void load(const AdRequest& request) = 0;
  virtual bool is_loaded() const = 0;
  virtual void show() = 0;
  // Releases the ad: from then on it is never loaded, loads and shows do nothing, and no
  // event is raised. Handing it on to later calls stays safe.
  virtual void destroy() = 0;

  virtual Subscription on_loaded(AdHandler handler) = 0;
  virtual Subscription on_closed(AdHandler handler) = 0;
  virtual void unsubscribe(Subscription subscription) = 0;
};

// The one rewarded video of the process. A shown video is used up like an interstitial.
// A showing watched to the end raises rewarded, then closed; any other end raises closed.
class RewardedVideo {
 public:
  virtual ~RewardedVideo() = default;

  virtual void load(const AdRequest& request, std::string_view unit_id) = 0;
  virtual bool is_loaded() const = 0;
  virtual void show() = 0;

  virtual Subscription on_loaded(AdHandler handler) = 0;
  virtual Subscription on_rewarded(RewardHandler handler) = 0;
  virtual Subscription on_closed(AdHandler handler) = 0;
  virtual void unsubscribe(Subscription subscription) = 0;
};

// [SERVICE] -------------------------------------------------------------------------------

class DisplayAds {
 public:
  virtual ~DisplayAds() = default;

  virtual std::shared_ptr<BannerView> create_banner_view(std::string_view unit_id, AdSize size,
                                                         AdPosition position) = 0;
  virtual std::shared_ptr<Interstitial> create_interstitial(std::string_view unit_id) = 0;
  // Always the same object.
  virtual std::shared_ptr<RewardedVideo> rewarded_video() = 0;

  // Called by the engine at the start of each frame with the real, unscaled time of the
  // run in seconds; delivers every event that has come due. Game code never calls it.
  virtual void begin_frame(double now_seconds) = 0;
};

}  // namespace velmaro
