/*
 * Checks which of three panels the selector activates and which label it logs for a given screen
 * size. Each test builds its own world with all panels inactive, adds a main camera where one is
 * needed, and calls On_panel through the engine's hook. The cases concentrate on the two ratio
 * thresholds, 2 and 1.6, where single precision decides the result.
 */
#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ads/aspect_ratio.h"
#include "tests/ads/broker_world.h"

namespace velmaro::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct SelectorWorld : AdTestWorld {
  SelectorWorld() : AdTestWorld(ads_test_types()) {
    Object& holder = object("Selector");
    selector = &world.add<Aspect_ratio>(holder);
    // The loop goes over the addresses of the members, so each pointer is filled in place. Panels
    // start inactive so that active() reports only what On_panel switched on.
    for (Object** panel : {&wide, &sixteen, &narrow}) {
      *panel = &world.create_object("panel", &holder);
      (*panel)->set_active(false);
    }
    selector->panel_18_9 = wide;
    selector->panel_16_9 = sixteen;
    selector->panel_4_3 = narrow;
  }
  void on_panel() {
    // Run as a hook, so an error in On_panel is left to the engine and the test can go on to its
    // checks.
    world.run_hook(*selector, "On_panel", [&] { selector->On_panel(); });
  }
  // Which panels are active: "18:9", "16:9" and "4:3" in that order.
  std::vector<std::string> active() const {
    std::vector<std::string> out;
    if (wide->active()) out.push_back("18:9");
    if (sixteen->active()) out.push_back("16:9");
    if (narrow->active()) out.push_back("4:3");
    return out;
  }

  Aspect_ratio* selector = nullptr;
  Object* wide = nullptr;
  Object* sixteen = nullptr;
  Object* narrow = nullptr;
};

// Screens whose width over height, in single precision, falls next to each threshold.
constexpr int kBelowTwo[] = {16777215, 8388608};  // (2^24 - 1) / 2^23
// 1.6 times 2^23 is 13421772.8, so 1.6f is 13421773 / 2^23 and this pair gives the float just
// below it.
constexpr int kBelowSixteenTenths[] = {13421772, 8388608};

TEST(AspectRatio, ThresholdScreensLandWhereSinglePrecisionPutsThem) {
  // These check the inputs themselves: if the divisions did not land exactly on or next to the
  // thresholds, the rows below would not test the boundaries.
  ASSERT_EQ(static_cast<float>(kBelowTwo[0]) / static_cast<float>(kBelowTwo[1]),
            std::nextafter(2.0f, 0.0f));
  ASSERT_EQ(1280.0f / 800.0f, 1.6f);
  ASSERT_EQ(static_cast<float>(kBelowSixteenTenths[0]) / static_cast<float>(kBelowSixteenTenths[1]),
            std::nextafter(1.6f, 0.0f));
  struct Case {
    int width, height;
    const char* panel;
  };
  // Both thresholds are inclusive: 2160 / 1080 is exactly 2 and gives "18:9", and 1280 / 800
  // equals 1.6f and gives "16:9". 1440 / 960 is 1.5 and falls through to "4:3", as does 0 / 0, for
  // which every ordered comparison is false.
  const Case cases[] = {
      {2400, 1080, "18:9"},
      {2160, 1080, "18:9"},
      {kBelowTwo[0], kBelowTwo[1], "16:9"},
      {1920, 1080, "16:9"},
      {1280, 800, "16:9"},
      {2560, 1600, "16:9"},
      {kBelowSixteenTenths[0], kBelowSixteenTenths[1], "4:3"},
      {1440, 960, "4:3"},
      {1024, 768, "4:3"},
      {1080, 1920, "4:3"},
      {0, 0, "4:3"},  // 0 / 0: not a number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " by " + std::to_string(c.height));
    SelectorWorld w;
    w.main_camera();
    w.screen.resize(c.width, c.height);
    w.on_panel();
    EXPECT_THAT(w.log.messages("info"), ElementsAre(c.panel));
    EXPECT_THAT(w.active(), ElementsAre(c.panel));
  }
}

TEST(AspectRatio, PanelsOnceActiveStayActive) {
  SelectorWorld w;
  w.main_camera();
  // The screen keeps its initial size here, which must lie in the 16:9 range for the expectations
  // to hold.
  w.on_panel();
  w.on_panel();
  EXPECT_THAT(w.active(), ElementsAre("16:9"));
  w.screen.resize(2160, 1080);
  w.on_panel();
  EXPECT_THAT(w.active(), ElementsAre("18:9", "16:9"));
  // Each call logs its label even when the panel was already active. The log follows call order,
  // while active() follows panel order.
  EXPECT_THAT(w.log.messages("info"), ElementsAre("16:9", "16:9", "18:9"));
}

TEST(AspectRatio, WithoutACameraNothingIsLoggedOrShown) {
  // No main_camera() call here: the missing camera is the condition under test.
  SelectorWorld w;
  w.on_panel();
  EXPECT_THAT(w.log.messages("info"), IsEmpty());
  EXPECT_THAT(w.active(), IsEmpty());
}

TEST(AspectRatio, AMissingPanelIsLoggedAndLeavesTheOthers) {
  SelectorWorld w;
  w.main_camera();
  w.world.destroy(*w.sixteen);
  w.on_panel();
  // The label is still logged although its panel is gone, and no other panel is activated in its
  // place.
  EXPECT_THAT(w.log.messages("info"), ElementsAre("16:9"));
  EXPECT_THAT(w.active(), IsEmpty());
}

}  // namespace
}  // namespace velmaro::testing
