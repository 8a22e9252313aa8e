/*
 * Keeps one long-lived component between the game and its ad services, holding the current banner
 * view, the interstitial and the service's rewarded video. Start-up fills in empty unit ids, gets
 * and loads all three ads and subscribes the handlers; closing an interstitial or rewarded video
 * loads that same object again for a later show. Show operations test readiness at the moment of
 * the call, then fall through to another source or do nothing. Rewards for ads are granted right
 * after a show call or, for the video service, from its result callback.
 */
#include "ads/ad.h"

#include <nlohmann/json.hpp>

#include "ads/ad_hook.h"
#include "ads/ad_settings.h"
#include "ads/aspect_ratio.h"
#include "platform/engine/log.h"
#include "platform/services/rewards.h"
#include "platform/services/services.h"

namespace velmaro {
namespace {

constexpr const char* kRewardedPlacement = "rewardedVideo";
// The broker's banner is a custom size, lower than the service's standard banner.
constexpr AdSize kBrokerBannerSize{320, 40};

}  // namespace

void Ad::on_create() {
  // A second broker leaves here before keep_across_loads, so it neither becomes long-lived nor
  // replaces the registered one. If the earlier broker is no longer alive, the new one takes its
  // place.
  if (ad.alive() && ad.get_or_null() != this) {
    destroy(object());
    return;
  }
  object().keep_across_loads();
  ad = this;
}

void Ad::on_start() {
  // The ids must be settled before the three requests below, which pass them to the service. An id
  // set in the editor wins; a config value that is not a string throws here, before any ad is
  // requested.
  if (BannerID.empty()) BannerID = ad_setting(services(), ad_settings::kBannerUnit);
  if (InterID.empty()) InterID = ad_setting(services(), ad_settings::kInterstitialUnit);
  if (RewardID.empty()) RewardID = ad_setting(services(), ad_settings::kRewardedVideoUnit);
  RequestBanner();
  RequestInterstitial();
  RequestRewardBasedVideo();
}

AdRequest Ad::request() const {
  return game_ad_request(services());
}

// --- Start-up requests ---

void Ad::RequestBanner() {
  bannerView =
      services().display_ads().create_banner_view(BannerID, kBrokerBannerSize, AdPosition::top);
  bannerView->load(request());
  // Subscribing after load still catches the event, because the services deliver events at the
  // start of a frame and not inside load.
  bannerView->on_loaded(
      as_hook(*this, "HandleOnAdLoaded", [](Ad& self) { self.HandleOnAdLoaded(); }));
}

void Ad::RequestInterstitial() {
  interstitial = services().display_ads().create_interstitial(InterID);
  interstitial->on_closed(
      as_hook(*this, "HandleOnAdClosed", [](Ad& self) { self.HandleOnAdClosed(); }));
  requestNewInterstitial();
}

void Ad::RequestRewardBasedVideo() {
  rewardBasedVideo = services().display_ads().rewarded_video();
  rewardBasedVideo->load(request(), RewardID);
  rewardBasedVideo->on_rewarded(as_hook(
      *this, "HandleRewardBasedVideoRewarded",
      [](Ad& self, const EarnedReward& reward) { self.HandleRewardBasedVideoRewarded(reward); }));
  rewardBasedVideo->on_closed(as_hook(*this, "HandleRewardBasedVideoClosed",
                                      [](Ad& self) { self.HandleRewardBasedVideoClosed(); }));
}

void Ad::requestNewInterstitial() {
  need_ad(interstitial, "the broker's interstitial").load(request());
}

// --- Show operations ---

void Ad::ShowInterstitialFirst() {
  // The interstitial is looked up first, so before on_start this throws even when a video is
  // ready. ShowVideoFirst reaches the same lookup only when no video is ready.
  Interstitial& shown = need_ad(interstitial, "the broker's interstitial");
  VideoAds& video = services().video_ads();
  if (shown.is_loaded())
    shown.show();
  else if (video.is_ready())
    video.show();
}

void Ad::ShowVideoFirst() {
  VideoAds& video = services().video_ads();
  if (video.is_ready()) {
    video.show();
    return;
  }
  Interstitial& shown = need_ad(interstitial, "the broker's interstitial");
  if (shown.is_loaded()) shown.show();
}

void Ad::ShowVideoOnly() {
  VideoAds& video = services().video_ads();
  if (video.is_ready()) video.show();
}

void Ad::ShowRewardedPlacement() {
  VideoAds& video = services().video_ads();
  if (video.is_ready(kRewardedPlacement)) video.show(kRewardedPlacement);
}

void Ad::ShowAd() {
  VideoAds& video = services().video_ads();
  if (!video.is_ready(kRewardedPlacement)) return;
  // The callback is what lets this showing earn a reward; ShowRewardedPlacement shows the same
  // placement without one, so nothing is granted there.
  video.show(kRewardedPlacement, as_hook(*this, "HandleShowResult",
                                         [](Ad& self, ShowResult r) { self.HandleShowResult(r); }));
}

void Ad::AdReward() {
  RewardedVideo& rewarded = need_ad(rewardBasedVideo, "the broker's rewarded video");
  if (rewarded.is_loaded()) {
    // The reward does not wait for the video to be watched to its end.
    rewarded.show();
    services().rewards().reward(world());
    return;
  }
  // With the rewarded video not loaded and this placement ready, the decision ends here: a skipped
  // or failed showing grants nothing, and neither the interstitial nor refuse is tried afterwards.
  if (services().video_ads().is_ready(kRewardedPlacement)) {
    ShowAd();  // rewards only a showing that finishes
    return;
  }
  Interstitial& fallback = need_ad(interstitial, "the broker's interstitial");
  if (fallback.is_loaded()) {
    fallback.show();
    services().rewards().reward(world());
    return;
  }
  // Reached only when none of the three sources was ready, so one call never both rewards and
  // refuses.
  services().rewards().refuse(world());
}

// --- Operations for UI bindings ---

void Ad::RewardCode() {
  services().rewards().reward(world());
}

void Ad::LoadBanner() {
  RequestBanner();
}

void Ad::BannerHide() {
  need_ad(bannerView, "the broker's banner view").hide();
}

void Ad::BannerShow() {
  need_ad(bannerView, "the broker's banner view").show();
}

// --- Events ---

void Ad::HandleOnAdLoaded() {
  log_info("HandleAdLoaded event received");
  Aspect_ratio::ratio->On_panel();
}

void Ad::HandleOnAdClosed() {
  requestNewInterstitial();
}

void Ad::HandleRewardBasedVideoRewarded(const EarnedReward&) {
  // Granting follows the show call (AdReward), not this event.
}

void Ad::HandleRewardBasedVideoClosed() {
  // The pointer needs no need_ad check: this handler is subscribed only after
  // RequestRewardBasedVideo has set and used it.
  rewardBasedVideo->load(request(), RewardID);
}

void Ad::HandleShowResult(ShowResult result) {
  switch (result) {
    case ShowResult::failed:
      log_error("The ad failed to be shown.");
      break;
    case ShowResult::skipped:
      log_info("The ad was skipped before reaching the end.");
      break;
    case ShowResult::finished:
      log_info("The ad was successfully shown.");
      services().rewards().reward(world());
      break;
  }
}

nlohmann::json Ad::dump_state() const {
  return {{"registered", ad.get_or_null() == this},
          {"BannerID", BannerID},
          {"InterID", InterID},
          {"RewardID", RewardID}};
}

void Ad::describe(TypeBuilder<Ad>& type) {
  type.field("BannerID", &Ad::BannerID)
      .field("InterID", &Ad::InterID)
      .field("RewardID", &Ad::RewardID)
      .operation("ShowInterstitialFirst", &Ad::ShowInterstitialFirst)
      .operation("ShowVideoFirst", &Ad::ShowVideoFirst)
      .operation("ShowVideoOnly", &Ad::ShowVideoOnly)
      .operation("ShowRewardedPlacement", &Ad::ShowRewardedPlacement)
      .operation("AdReward", &Ad::AdReward)
      .operation("RewardCode", &Ad::RewardCode)
      .operation("LoadBanner", &Ad::LoadBanner)
      .operation("BannerHide", &Ad::BannerHide)
      .operation("BannerShow", &Ad::BannerShow)
      .operation("requestNewInterstitial", &Ad::requestNewInterstitial);
}

}  // namespace velmaro
