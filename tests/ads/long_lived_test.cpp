/*
 * Loads the Broker scene into a headless world and checks which broker and selector stay in
 * charge, and how banner fills drive the panels. The scene supplies the objects in the first two
 * cases; the last one builds its broker by hand, so no selector is there. Time moves only when a
 * test asks for frames or seconds, and outcomes are read from the game log and from which panels
 * are active.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ads/ad.h"
#include "ads/aspect_ratio.h"
#include "platform/engine/scenes.h"
#include "tests/ads/broker_world.h"

namespace velmaro::testing {
namespace {

using ::testing::ElementsAre;

struct BrokerScene : BrokerWorld {
  BrokerScene() {
    world.scenes().set_root(VELMARO_SOURCE_DIR "/tests/ads/scenes");
    EXPECT_TRUE(world.scenes().load_now("Broker"));
  }
  // The name must belong to an object in the world, because the lookup result is dereferenced
  // directly.
  bool active(const std::string& name) { return world.find_object(name)->active(); }
};

TEST(LongLived, LoadingTheBrokersSceneAgainLeavesTheFirstBrokerAndSelectorInCharge) {
  BrokerScene w;
  w.frames(1);
  Ad* first_broker = Ad::ad.get_or_null();
  Aspect_ratio* first_selector = Aspect_ratio::ratio.get_or_null();
  ASSERT_NE(first_broker, nullptr);
  ASSERT_NE(first_selector, nullptr);
  ASSERT_TRUE(w.world.scenes().load_now("Broker"));
  w.frames(1);

  EXPECT_EQ(Ad::ad.get_or_null(), first_broker);
  EXPECT_EQ(Aspect_ratio::ratio.get_or_null(), first_selector);
  EXPECT_TRUE(first_broker->object().kept_across_loads());
  int brokers = 0, selectors = 0;
  for (Object* object : w.world.objects()) {
    brokers += object->find<Ad>() != nullptr;
    selectors += object->find<Aspect_ratio>() != nullptr;
  }
  EXPECT_EQ(brokers, 1);
  EXPECT_EQ(selectors, 1);
  EXPECT_EQ(w.ads.display().snapshot()["requests"].size(), 3u);  // the newcomer asked nothing

  // The first broker's banner and subscription still work: one loaded event, one panel.
  w.seconds(1.5);
  EXPECT_THAT(w.game_log("info"), ElementsAre("HandleAdLoaded event received", "16:9"));
  EXPECT_TRUE(w.active("Panel 16:9"));
}

TEST(LongLived, EveryBannerFillActivatesThePanelOfThatMomentsScreen) {
  BrokerScene w;
  w.seconds(1.5);
  EXPECT_TRUE(w.active("Panel 16:9"));
  EXPECT_FALSE(w.active("Panel 18:9"));
  w.screen.resize(2160, 1080);
  // Clearing leaves only the refresh's messages for the exact match below. The new screen is 2160
  // / 1080 = 2 wide, which is 18:9.
  w.log.clear();
  // The two extra seconds give the refreshed banner time to fill once the refresh is due.
  w.seconds(w.config.display.banner_refresh_seconds + 2);  // the refresh is a load of its own
  EXPECT_THAT(w.game_log("info"), ElementsAre("HandleAdLoaded event received", "18:9"));
  EXPECT_TRUE(w.active("Panel 18:9"));
  EXPECT_TRUE(w.active("Panel 16:9"));  // never deactivated
  EXPECT_FALSE(w.active("Panel 4:3"));
}

TEST(LongLived, WithoutASelectorABannerFillOnlyLogs) {
  BrokerWorld w;
  w.start();  // no selector in this world
  EXPECT_THAT(w.game_log("info"), ElementsAre("HandleAdLoaded event received"));
  EXPECT_EQ(w.game_log("error").size(), 1u);  // the handler ended at the selector
}

}  // namespace
}  // namespace velmaro::testing
