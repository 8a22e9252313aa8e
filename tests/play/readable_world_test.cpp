// What tells a player where things are and what they cost: the shops' and doors' signs, the
// compass strip's markers, a collected bundle's burst and the first game's controls hint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "menus/hint_panel.h"
#include "platform/engine/ui_layout.h"
#include "platform/engine/ui_pointer.h"
#include "platform/packages/compass.h"
#include "platform/packages/horse_controller.h"
#include "platform/packages/sign.h"
#include "platform/services/preferences.h"
#include "tests/play/play_game.h"

namespace velmaro::testing {
namespace {

// Height at which the player is set down in the city, a little above the 20.0 that the horse is
// set down at.
constexpr float kFoot = 20.15875f;

// Gives the first mark with exactly this label, or null. The pointer leads into the compass's own
// marks, so look a mark up again after running frames rather than keep it.
const CompassMark* mark_named(const Compass& compass, const std::string& label) {
  for (const CompassMark& mark : compass.marks())
    if (mark.label == label) return &mark;
  return nullptr;
}

TEST(ReadableWorld, ShopsAndDoorsCarryTheirNamesAndTheShopsTheirPricesInTheCulturesFormat) {
  PlayGame play("signs", "City", true);
  // A shop's sign holds two lines, the name over the price with its thousands grouped by a comma;
  // a door's sign holds the name alone.
  const std::pair<const char*, const char*> signs[] = {{"MotoShopSign", "Motorbike\n5,000"},
                                                       {"Retro1ShopSign", "Coupe\n22,000"},
                                                       {"Retro2ShopSign", "Roadster\n15,000"},
                                                       {"HomeDoorSign", "Home"},
                                                       {"StableDoorSign", "Stable"},
                                                       {"GalleryDoorSign", "Gallery"},
                                                       {"GymDoorSign", "Gym"}};
  for (const auto& [name, text] : signs) EXPECT_EQ(play.object(name).get<Sign>().text(), text);
}

TEST(ReadableWorld, TheCompassShowsTheShopsDoorsHorseAndOnlyTheNearestBundlesLeft) {
  PlayGame play("compass", "City", true);
  // South of the motorbike's shop, facing north, so its sign is straight ahead.
  play.place("Player", {1000.0f, kFoot, 985.0f}, 0.0f);
  play.seconds(1.0f);
  const Compass& compass = play.object("CompassStrip").get<Compass>();
  // The remainder folds the heading around north, so 355 counts as -5 and passes just as 5 does.
  EXPECT_LT(std::abs(std::remainder(compass.heading(), 360.0f)), 10.0f);
  for (const char* label :
       {"Motorbike", "Coupe", "Roadster", "Home", "Stable", "Gallery", "Gym", "Horse"})
    EXPECT_NE(mark_named(compass, label), nullptr) << label;
  const CompassMark* shop = mark_named(compass, "Motorbike");
  ASSERT_NE(shop, nullptr);
  // Not folded like the heading: the bearing has to come as a signed angle around zero, since 359
  // would fail here.
  EXPECT_LT(std::abs(shop->bearing), 15.0f);
  EXPECT_NEAR(shop->distance, 14.0f, 1.0f);

  // Gathers the bundle marks anew at each call, so the counts before and after the collection come
  // from the strip as it is at that moment.
  const auto bundles = [&] {
    std::vector<const CompassMark*> found;
    for (const CompassMark& mark : compass.marks())
      if (mark.kind == "bundle") found.push_back(&mark);
    return found;
  };
  ASSERT_EQ(bundles().size(), 3u);
  // Standing on a bundle collects it; the compass then shows the next three.
  play.place("Player", {956.0f, kFoot, 1000.0f}, 0.0f);
  play.seconds(0.5f);
  ASSERT_EQ(bundles().size(), 3u);
  // A mark left for the collected bundle would be about 0 away, so this shows that the third mark
  // is a new one and not the old one kept.
  for (const CompassMark* mark : bundles()) EXPECT_GT(mark->distance, 10.0f);

  // On the horse, the horse is no place to go to.
  play.place("Horse", {959.5f, 20.0f, 975.0f}, 0.0f);
  // Called directly, with the player still some 25 units from the horse. Without the assertion, a
  // refused mount would show up only as a puzzling horse mark below.
  ASSERT_TRUE(
      play.game.world().call_operation(play.object("Horse").get<HorseController>(), "mount"));
  play.seconds(0.5f);
  EXPECT_EQ(mark_named(compass, "Horse"), nullptr);
  // Still marked, so the horse's mark is not missing merely because the strip is empty.
  EXPECT_NE(mark_named(compass, "Stable"), nullptr);
}

// Passes over inactive objects of the same name and gives null when none is active, where
// play.object() would throw; the test needs that to see the burst gone.
Object* active_named(World& world, const std::string& name) {
  for (Object* object : world.objects())
    if (object->active() && object->name() == name) return object;
  return nullptr;
}

TEST(ReadableWorld, ACollectedBundleBurstsIntoCoinsAndARisingAmountThatGoes) {
  PlayGame play("burst", "City", true);
  play.place("Player", {956.0f, kFoot, 1000.0f}, 0.0f);
  Object* burst = active_named(play.game.world(), "PickupBurst");
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->get<Sign>().text(), "+1,000");
  // Not the height it began at: place() has already run half a second, with the burst starting
  // somewhere within it.
  const float risen_from = burst->position().y;
  play.seconds(0.4f);
  burst = active_named(play.game.world(), "PickupBurst");
  ASSERT_NE(burst, nullptr);
  EXPECT_GT(burst->position().y, risen_from + 0.2f);
  // At most 1.9 seconds after the collection (0.5 + 0.4 + 1.0), the burst has to be gone.
  play.seconds(1.0f);
  EXPECT_EQ(active_named(play.game.world(), "PickupBurst"), nullptr);
}

TEST(ReadableWorld, TheHintNamesTheControlsInUseAndOnceClosedStaysClosed) {
  PlayGame play("hint", "ToHome1", true);
  Object& panel = play.object("HintPanel");
  ASSERT_TRUE(panel.active());
  for (InputDevice device : {InputDevice::keys, InputDevice::pad, InputDevice::touch}) {
    play.game.input().set_last_device(device);
    play.seconds(0.1f);
    EXPECT_EQ(play.object("HintControls").get<UiText>().text, controls_hint(device));
  }
  // The loop compares the panel with controls_hint() itself, so it would pass even if every device
  // got the same words.
  EXPECT_NE(controls_hint(InputDevice::keys), controls_hint(InputDevice::touch));
  ASSERT_EQ(press_buttons(play.game.world(), play.object("HintCloseButton")), 1);
  play.seconds(0.1f);
  EXPECT_FALSE(panel.active());
  EXPECT_EQ(play.game.services().prefs().get_int(kHintClosedKey), 1);
  play.game.world().scenes().load("City");
  play.seconds(1.0f);
  // Looked up again because the scene has changed. The panel must exist but be inactive, as
  // object() throws on an unknown name.
  EXPECT_FALSE(play.object("HintPanel").active());
}

}  // namespace
}  // namespace velmaro::testing

namespace velmaro::testing {
namespace {

// Drives HeadlessGame itself, since PlayGame would run 90 frames after the load before the test
// could look at the bar.
TEST(ReadableWorld, TheLoadingPageFillsItsBarUntilTheCityIsIn) {
  HeadlessGame game(project_options("loading-bar"));
  ASSERT_TRUE(game.start());
  game.world().scenes().load("LoadingBars/scene2");
  game.run_frames(2);
  for (const ScreenSize size : {ScreenSize{960, 720}, ScreenSize{1680, 720}}) {
    const GuiRect text = *ui_rect(*game.world().find_object("LoadingText"), size);
    const GuiRect bar = *ui_rect(*game.world().find_object("LoadingBar"), size);
    EXPECT_GE(bar.left, 0.0f);
    EXPECT_LE(bar.left + bar.width, float(size.width));
    EXPECT_LE(text.top + text.height, bar.top) << "the words stand over the bar";
  }
  // Below any real fraction, so that a bar starting at 0 passes the first strict comparison.
  float last = -1.0f;
  // Reads the bar 2, 12, 22, 32 and 42 frames after the load. It must grow between reads and not
  // pass 1, so it cannot be full before the last one.
  for (int step = 0; step < 5; ++step) {
    const Object* bar = game.world().find_object("LoadingBar");
    ASSERT_NE(bar, nullptr) << "after " << step * 10 << " frames";
    const float fraction = bar->get<UiProgressBar>().fraction;
    EXPECT_GT(fraction, last);
    EXPECT_LE(fraction, 1.0f);
    last = fraction;
    game.run_frames(10);
  }
  // 112 frames after the load in all (2 + 50 + 60), by which the city must be the active scene.
  game.run_frames(60);
  EXPECT_EQ(game.world().scenes().active_name(), "City");
}

}  // namespace
}  // namespace velmaro::testing
