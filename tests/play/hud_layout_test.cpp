// Every screen of the game laid out on screens from 4:3 to 21:9: each element that shows with
// the others of its screen (the touch controls among them) lies wholly on the screen, no two
// of them overlap, and a button's label fits its width.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/ui.h"
#include "platform/engine/ui_layout.h"
#include "platform/simulated_ads/ad_overlay.h"
#include "tests/play/play_game.h"

namespace velmaro::testing {
namespace {

struct HudScreen {
  const char* scene;
  const char* what;
  std::vector<std::string> elements;  // all shown at once
};

std::vector<std::string> menu_elements() {
  std::vector<std::string> names = {"Title",           "PlayButton", "GoButton",
                                    "GoSecondButton",  "ExitButton", "QuitButton",
                                    "MoreGamesButton", "RateButton", "PrivacyButton",
                                    "ShareButton",     "Panel_16_9"};
  for (int i = 1; i <= 7; ++i) names.push_back("SiblingGame" + std::to_string(i) + "Button");
  return names;
}

const std::vector<std::string> kHudCorners = {"BalanceText", "RewardButton", "PauseButton",
                                              "CompassStrip"};

std::vector<std::string> with_corners(std::vector<std::string> names) {
  names.insert(names.end(), kHudCorners.begin(), kHudCorners.end());
  return names;
}

// The walking stick shows on foot and on the horse (on a touch screen); the driving controls
// take its place in a vehicle.
const HudScreen kScreens[] = {
    {"ToMenu", "the menu", menu_elements()},
    {"City", "on foot by a vehicle",
     with_corners({"TouchStick", "JumpButton", "DriveSedanButton"})},
    {"City", "on foot by a shop", with_corners({"TouchStick", "JumpButton", "BuyMotoButton"})},
    {"City", "on foot by the horse", with_corners({"TouchStick", "JumpButton", "MountButton"})},
    {"City", "on foot in a first game", with_corners({"TouchStick", "JumpButton", "HintPanel"})},
    {"City", "driving",
     with_corners({"Speedometer", "LeftControl", "RightControl", "ThrottleControl", "BrakeControl",
                   "HandbrakeControl", "GetOutSedanButton"})},
    {"City", "riding", with_corners({"TouchStick", "HorsePanel"})},
    {"City", "riding by a vehicle", with_corners({"TouchStick", "HorsePanel", "DriveSedanButton"})},
    {"City",
     "paused",
     {"PausedText", "ContinueButton", "MenuButton", "NewGameButton", "AdsButton"}},
    {"ToHome1", "the hint", {"HintTitle", "HintControls", "HintWay", "HintCloseButton"}},
    {"ToHome1", "on foot", with_corners({"TouchStick", "HintPanel"})},
    {"ToHorse1", "on foot", with_corners({"TouchStick", "HintPanel"})},
    {"ToFitness1", "at a treadmill", with_corners({"TouchStick", "RunButton", "WalkButton"})},
    {"ToGallery1", "at the screen", with_corners({"TouchStick", "AdScreenButton"})},
};

// 4:3, 16:10, 16:9, 20:9 and 21:9, each at more than one size.
const ScreenSize kScreenSizes[] = {{960, 720},   {1024, 768}, {1440, 1080},
                                   {1280, 800},  {1280, 720}, {1920, 1080},
                                   {2400, 1080}, {1680, 720}, {2560, 1080}};

bool overlap(const GuiRect& a, const GuiRect& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

std::string describe(const GuiRect& r) {
  return "(" + std::to_string(int(r.left)) + ", " + std::to_string(int(r.top)) + ", " +
         std::to_string(int(r.width)) + " x " + std::to_string(int(r.height)) + ")";
}

TEST(HudLayout, NoElementOfAScreenLeavesItOrOverlapsAnotherFrom4By3To21By9) {
  // DejaVu Sans: an average letter is a little over half the font size wide.
  constexpr float kLetterWidth = 0.56f;
  for (const char* scene : {"ToMenu", "City", "ToHome1", "ToHorse1", "ToFitness1", "ToGallery1"}) {
    PlayGame play(std::string("layout-") + scene, scene, true);
    for (const HudScreen& hud : kScreens) {
      if (std::string(hud.scene) != scene) continue;
      for (const ScreenSize size : kScreenSizes) {
        SCOPED_TRACE(std::string(hud.what) + " at " + std::to_string(size.width) + " x " +
                     std::to_string(size.height));
        // A full-screen ad's Skip and Close stand over the screen's corner: nothing of the
        // game's own is under them, for the tap after the one that closes the ad.
        const auto config = simulated_ads::load_ad_overlay_config(
            std::filesystem::path(VELMARO_SOURCE_DIR) / "config/ad_overlay.json");
        std::vector<std::pair<std::string, GuiRect>> rects = {
            {"an ad's Skip or Close",
             simulated_ads::ad_button_rect(config, size.width, size.height)}};
        for (const std::string& name : hud.elements) {
          const Object& element = play.object(name);
          const auto rect = ui_rect(element, size);
          ASSERT_TRUE(rect) << name << " has no layout";
          if (element.find<UiTouchStick>()) {
            // The stick is a circle in its rectangle: a square, so that it is round.
            EXPECT_EQ(rect->width, rect->height) << name;
          }
          EXPECT_TRUE(rect->left >= 0 && rect->top >= 0 &&
                      rect->left + rect->width <= float(size.width) &&
                      rect->top + rect->height <= float(size.height))
              << name << " " << describe(*rect) << " leaves the screen";
          const UiText* label = element.find<UiText>();
          if (label && (element.find<UiButton>() || element.find<UiHoldKey>())) {
            EXPECT_LE(float(label->text.size()) * kLetterWidth * ui_font_pixels(element, size),
                      rect->width)
                << name << "'s label \"" << label->text << "\" is clipped";
          }
          for (const auto& [other, other_rect] : rects)
            EXPECT_FALSE(overlap(*rect, other_rect))
                << name << " " << describe(*rect) << " overlaps " << other << " "
                << describe(other_rect);
          rects.emplace_back(name, *rect);
        }
      }
    }
  }
}

}  // namespace
}  // namespace velmaro::testing
