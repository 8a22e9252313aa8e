// The ad broker: the game's one long-lived entry to advertising, over the display-ad and
// video-ad services. Other components reach it through `Ad::ad` and ask it to show an ad;
// every show operation returns at once and never says whether an ad was shown.
//
//   Ad::ad->ShowInterstitialFirst();   // then load the next scene at once
//
// Index of this file
//   [SHOW]     the show operations and the rewarded-ad decision
//   [BUTTONS]  operations for UI bindings
//   [EVENTS]   the handlers of the ads' events and of the video result
#pragma once

#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"
#include "platform/services/display_ads.h"
#include "platform/services/video_ads.h"

namespace velmaro {

class Ad : public Component {
 public:
  // The registered broker: the first one created in the run. A later one destroys itself.
  static inline Ref<Ad> ad;

 private:
  std::shared_ptr<BannerView> bannerView;  // the banner view created last
  std::shared_ptr<Interstitial> interstitial;
  std::shared_ptr<RewardedVideo> rewardBasedVideo;  // the service's one rewarded video

 public:
  // Ad-unit ids set in the editor; when a scene leaves one empty the ads config supplies it.
  std::string BannerID;
  std::string InterID;
  std::string RewardID;

  // [SHOW] --------------------------------------------------------------------------------
  void ShowInterstitialFirst();  // interstitial, else the video default placement
  void ShowVideoFirst();         // video default placement, else interstitial
  void ShowVideoOnly();          // video default placement only
  void ShowRewardedPlacement();  // placement "rewardedVideo" only, with no result callback
  // Display-ad rewarded video (reward at once), else "rewardedVideo" (reward when finished),
  // else interstitial (reward at once), else the wallet's refusal.
  void AdReward();

  // [BUTTONS] -----------------------------------------------------------------------------
  void RewardCode();  // grants the reward with no ad
  void LoadBanner();  // a new banner view, loaded and subscribed like the first
  void BannerHide();
  void BannerShow();
  void requestNewInterstitial();

  void on_create() override;
  void on_start() override;
  nlohmann::json dump_state() const override;
  static void describe(TypeBuilder<Ad>& type);

 private:
  void RequestBanner();
  void RequestInterstitial();
  void RequestRewardBasedVideo();
  void ShowAd();  // "rewardedVideo" with the result callback, when it is ready

  // [EVENTS] ------------------------------------------------------------------------------
  void HandleOnAdLoaded();
  void HandleOnAdClosed();
  void HandleRewardBasedVideoRewarded(const EarnedReward& reward);
  void HandleRewardBasedVideoClosed();
  void HandleShowResult(ShowResult result);

  AdRequest request() const;
};

}  // namespace velmaro
