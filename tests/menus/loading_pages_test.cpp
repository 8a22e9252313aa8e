/*
 * Runs the whole game headless in its loading scenes and checks a chain of pages: a button page
 * stores the other page's name under "LevelName" and loads LoadingBars/scene2, which loads a level
 * of its own after one second of game time. A test sets up input, screen size or time scale first,
 * then runs frames, then reads the recorded GUI pass, the preferences, the active scene or the
 * scene operations. Frame counts carry the timing, at 60 to a game second, and a requested load
 * changes the active scene a frame later.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/services/preferences.h"
#include "tests/menus/menus_game.h"

namespace velmaro::testing {
namespace {

using Button = RecordedGui::Button;

// Counts loads of `scene` that are still under way, since a finished one leaves the list: in the
// two-press test the count is 1 both before and after the first load completes.
int loads_of(World& world, const std::string& scene) {
  int count = 0;
  for (const auto& op : world.scenes().operations())
    count += op->kind() == SceneOperation::Kind::load && op->scene() == scene;
  return count;
}

TEST(LoadingButtonPages, FontSizesFollowTheScreenHeight) {
  struct Case {
    const char* page;
    int height;
    int button_font;
    int label_font;
  };
  // The first page has its own skin; the second draws with the default one.
  for (const Case& c :
       {Case{"LoadingBars/scene1", 1080, 54, 48}, Case{"LoadingBars/scene1", 720, 36, 32},
        Case{"LoadingBars/scene3", 1080, 54, 48}, Case{"LoadingBars/scene3", 720, 36, 32}}) {
    SCOPED_TRACE(std::string(c.page) + " at " + std::to_string(c.height));
    MenusGame pages("fonts", c.page);
    // Resized before the first frame so that the pass is laid out for this size. Multiplying
    // before dividing keeps the integer width exact: 720 * 16 / 9 = 1280.
    pages.game.screen().resize(c.height * 16 / 9, c.height);
    pages.frames(1);
    const auto& drawn = pages.game.gui().last_pass();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].font_size, c.button_font);
    EXPECT_EQ(drawn[0].label_font_size, c.label_font);
  }
}

TEST(LoadingButtonPages, TheButtonSitsInItsShareOfAFullHdScreen) {
  for (const auto& [page, label] : {std::pair{"LoadingBars/scene1", "Load 2nd level"},
                                    std::pair{"LoadingBars/scene3", "Load 1st level"}}) {
    SCOPED_TRACE(page);
    MenusGame pages("rect", page);
    pages.frames(1);
    const Button& button = pages.game.gui().last_pass().at(0);
    EXPECT_EQ(button.label, label);
    // As shares of 1920 by 1080, the corner is at 0.31 and 0.6 and the size is 0.4 by 0.1: 0.31 *
    // 1920 = 595.2.
    EXPECT_FLOAT_EQ(button.rect.left, 595.2f);
    EXPECT_FLOAT_EQ(button.rect.top, 648.0f);
    EXPECT_FLOAT_EQ(button.rect.width, 768.0f);
    EXPECT_FLOAT_EQ(button.rect.height, 108.0f);
  }
}

TEST(LoadingButtonPages, APressWritesTheOtherPageAndLoadsTheIntermediatePage) {
  for (const auto& [page, label, other] :
       {std::tuple{"LoadingBars/scene1", "Load 2nd level", "LoadingBars/scene3"},
        std::tuple{"LoadingBars/scene3", "Load 1st level", "LoadingBars/scene1"}}) {
    SCOPED_TRACE(page);
    MenusGame pages("press", page);
    pages.game.gui().press_next_pass(label);
    pages.frames(1);
    EXPECT_EQ(pages.game.preferences().get_string("LevelName"), other);
    EXPECT_EQ(loads_of(pages.world(), "LoadingBars/scene2"), 1);
    pages.frames(1);
    EXPECT_EQ(pages.active_scene(), "LoadingBars/scene2");
  }
}

TEST(LoadingButtonPages, TwoPressesBeforeTheChangeWriteTheKeyTwiceAndBeginTwoLoads) {
  MenusGame pages("press-twice", "LoadingBars/scene1");
  pages.game.gui().press_next_pass("Load 2nd level");
  pages.frames(1);
  ASSERT_EQ(loads_of(pages.world(), "LoadingBars/scene2"), 1);
  // This marker makes the second write visible, as both presses store the same value.
  pages.game.preferences().set_string("LevelName", "overwritten");
  pages.game.gui().press_next_pass("Load 2nd level");
  pages.frames(1);  // the first load replaces the page at the end of this frame
  EXPECT_EQ(pages.game.preferences().get_string("LevelName"), "LoadingBars/scene3");
  EXPECT_EQ(pages.active_scene(), "LoadingBars/scene2");
  EXPECT_EQ(loads_of(pages.world(), "LoadingBars/scene2"), 1) << "the second load is under way";
}

TEST(IntermediatePage, LoadsItsOwnLevelOneGameSecondAfterItStarts) {
  MenusGame pages("chain", "LoadingBars/scene1");
  pages.game.gui().press_next_pass("Load 2nd level");
  pages.frames(2);
  ASSERT_EQ(pages.active_scene(), "LoadingBars/scene2");
  pages.frames(58);  // the page starts in the next frame: 0.95 s of waiting
  EXPECT_EQ(loads_of(pages.world(), "ToHome1"), 0);
  // Now 62 frames have followed the start, about 1.03 s, so the wait is over.
  pages.frames(5);
  EXPECT_EQ(pages.active_scene(), "ToHome1");
  // The stored name is still scene3, so the page did not take its destination from it.
  EXPECT_EQ(pages.game.preferences().get_string("LevelName"), "LoadingBars/scene3");
}

TEST(IntermediatePage, TheWaitIsHeldWhileTimeStandsStill) {
  MenusGame pages("held", "LoadingBars/scene2");
  pages.world().time().set_scale(0.0f);
  // At normal scale these frames would last 5 s, well past the wait.
  pages.frames(300);
  EXPECT_EQ(pages.active_scene(), "LoadingBars/scene2");
  EXPECT_TRUE(pages.world().scenes().operations().empty());
  pages.world().time().set_scale(1.0f);
  pages.frames(63);
  EXPECT_EQ(pages.active_scene(), "ToHome1");
}

TEST(IntermediatePage, AnEmptyLevelNameFailsTheLoadAndThePageStays) {
  MenusGame pages("empty-level", "EmptyLevel");
  LogCapture log;
  pages.frames(65);
  EXPECT_EQ(pages.active_scene(), "EmptyLevel");
  EXPECT_TRUE(log.contains("error", "\"\" is not a valid scene name"));
}

}  // namespace
}  // namespace velmaro::testing
