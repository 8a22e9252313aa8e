// The full-screen ad's page names what it is: only a rewarded video counts down to a reward;
// any other video or an interstitial counts down to when it may be closed.
#include <gtest/gtest.h>

#include "platform/simulated_ads/ad_overlay.h"

namespace velmaro::simulated_ads {
namespace {

TEST(AdOverlay, EachKindOfAdIsLabelledAsWhatItIs) {
  AdOverlayConfig config;
  config.rewarded_placements = {"rewardedVideo"};
  struct Case {
    AdKind kind;
    const char* unit;
    const char* title;
    const char* countdown;
    const char* button;  // before the countdown ends
  };
  const Case cases[] = {
      {AdKind::rewarded_video, "unit-r", "Rewarded video - unit-r", "Reward in 14 s", "Skip"},
      {AdKind::video_placement, "rewardedVideo", "Rewarded video - rewardedVideo", "Reward in 14 s",
       "Skip"},
      {AdKind::video_placement, "video", "Video - video", "Close in 14 s", "Skip"},
      {AdKind::interstitial, "unit-i", "Interstitial - unit-i", "Close in 1 s", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    AdScreen screen;
    ASSERT_TRUE(screen.show({AdNetwork::video, c.kind, c.unit, {}}, 10.0));
    const auto overlay = ad_overlay(screen, config, 1280, 720, 11.0);
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->title, c.title);
    EXPECT_EQ(overlay->countdown, c.countdown);
    EXPECT_EQ(overlay->button ? overlay->button->label : "", c.button);
    // Once it may be closed, nothing is counted and Close ends it.
    const auto later = ad_overlay(screen, config, 1280, 720, 30.0);
    ASSERT_TRUE(later && later->button);
    EXPECT_EQ(later->countdown, "");
    EXPECT_EQ(later->button->label, "Close");
  }
}

}  // namespace
}  // namespace velmaro::simulated_ads
