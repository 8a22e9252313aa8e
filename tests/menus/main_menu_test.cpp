/*
 * Presses the main menu's buttons by operation name and checks what reaches the operating system,
 * the ads and the scenes. The MainMenu fixture starts a game in the Menu scene and keeps a
 * reference to its MenuScript; press calls an operation as a button would, and the headless Os
 * keeps a list of calls that the tests compare with JSON. Expected store addresses are built from
 * config/store.json, so they follow the configuration. Links open at once, while sharing and scene
 * changes need a frame to finish.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "menus/menu_script.h"
#include "tests/menus/menus_game.h"

namespace velmaro::testing {
namespace {

using nlohmann::json;

json store_config() {
  return json::parse(std::ifstream(std::string(VELMARO_SOURCE_DIR) + "/config/store.json"));
}

std::string details_page(const std::string& id) {
  return "https://" + store_config()["web_host"].get<std::string>() +
         "/store/apps/details?id=" + id;
}

struct MainMenu : ::testing::Test {
  // The test's name goes into the data directory's path, so the fixture's tests do not share
  // stored data. menu must be declared before script, which is bound from it.
  MenusGame menu{::testing::UnitTest::GetInstance()->current_test_info()->name(), "Menu"};
  MenuScript& script = menu.component<MenuScript>("Menu");

  json os_calls() { return menu.game.os().calls(); }
  json opened(const std::string& operation) {
    const std::size_t before = os_calls().size();
    menu.press(script, operation);
    const json calls = os_calls();
    // Just one new call counts as an opened page; with none or several the result is null and
    // matches no address.
    return calls.size() == before + 1 ? calls.back()["open_url"] : json();
  }
};

TEST_F(MainMenu, EachLinkOpensItsConfiguredPage) {
  const json config = store_config();
  std::set<std::string> pages;
  for (int n = 1; n <= 7; ++n) {
    const auto page = opened("OpenSiblingGame" + std::to_string(n));
    EXPECT_EQ(page, details_page(config["other_games"][n - 1])) << n;
    pages.insert(page.get<std::string>());
  }
  EXPECT_EQ(opened("Rate"), details_page(config["this_game"]));
  pages.insert(opened("Rate").get<std::string>());
  EXPECT_EQ(pages.size(), 8u) << "the eight store pages must all differ";
  EXPECT_EQ(opened("MoreGames"),
            "https://" + config["web_host"].get<std::string>() +
                "/store/apps/dev?id=" + config["developer_id"].get<std::string>());
  EXPECT_EQ(opened("PP"), config["privacy_url"]);
}

TEST_F(MainMenu, ShareHandsAndroidAPlainTextSendIntentWithTheStorePage) {
  menu.press(script, "ShareTo");
  EXPECT_TRUE(script.is_processing());
  EXPECT_TRUE(os_calls().empty()) << "nothing is sent before the end of the frame";
  menu.frames(1);
  EXPECT_FALSE(script.is_processing());

  const std::string intent = "android.content.Intent";
  // This press adds an open_url call of its own to the list, hence the last expected entry.
  const std::string address = opened("Rate");
  // Handles are numbered in the order they are given out: intent class 1, intent 2, player class
  // 3, activity 4. The static strings take none.
  const json expected = json::parse(R"([
    {"android": "find_class", "class": "android.content.Intent", "handle": 1},
    {"android": "create_object", "class": "android.content.Intent", "arguments": [], "handle": 2},
    {"android": "static_string", "class": "android.content.Intent", "field": "ACTION_SEND",
     "value": "android.content.Intent.ACTION_SEND"},
    {"android": "call", "target": 2, "method": "setAction",
     "arguments": ["android.content.Intent.ACTION_SEND"]},
    {"android": "static_string", "class": "android.content.Intent", "field": "EXTRA_TEXT",
     "value": "android.content.Intent.EXTRA_TEXT"},
    {"android": "call", "target": 2, "method": "putExtra",
     "arguments": ["android.content.Intent.EXTRA_TEXT", "ADDRESS"]},
    {"android": "static_string", "class": "android.content.Intent", "field": "EXTRA_SUBJECT",
     "value": "android.content.Intent.EXTRA_SUBJECT"},
    {"android": "call", "target": 2, "method": "putExtra",
     "arguments": ["android.content.Intent.EXTRA_SUBJECT", "Velmaro"]},
    {"android": "call", "target": 2, "method": "setType", "arguments": ["text/plain"]},
    {"android": "find_class", "class": "org.velmaro.engine.VelmaroPlayer", "handle": 3},
    {"android": "static_object", "class": "org.velmaro.engine.VelmaroPlayer",
     "field": "currentActivity", "handle": 4},
    {"android": "call", "target": 4, "method": "startActivity", "arguments": [{"handle": 2}]},
    {"open_url": "ADDRESS"}
  ])");
  std::string text = expected.dump();
  // The loop ends because the address does not contain the word ADDRESS itself. It goes into JSON
  // text as it is, so it must hold nothing that needs escaping.
  for (std::size_t at; (at = text.find("ADDRESS")) != std::string::npos;)
    text.replace(at, 7, address);
  EXPECT_EQ(os_calls(), json::parse(text));
}

TEST_F(MainMenu, TwoSharePressesInOneFrameSendTwoIntents) {
  menu.press(script, "ShareTo");
  menu.press(script, "ShareTo");
  menu.frames(1);
  int started = 0;
  // Entries without a method, such as class lookups, give an empty string and add 0.
  for (const auto& call : os_calls()) started += call.value("method", "") == "startActivity";
  EXPECT_EQ(started, 2);
}

TEST_F(MainMenu, InsideTheEditorShareIsBusyForOneFrameAndSendsNothing) {
  menu.game.os().set_runs_in_editor(true);
  menu.press(script, "ShareTo");
  EXPECT_TRUE(script.is_processing());
  menu.frames(1);
  EXPECT_FALSE(script.is_processing());
  EXPECT_TRUE(os_calls().empty());
}

// An Android side that refuses every step.
class RefusingOs final : public Os, private AndroidBridge {
 public:
  std::filesystem::path data_directory() const override { return {}; }
  void open_url(const std::string&) override {}
  void quit() override {}
  bool runs_in_editor() const override { return false; }
  // The bridge is a private base, so *this converts to it in here but not in code outside the
  // class.
  AndroidBridge& android() override { return *this; }

 private:
  // Sharing begins with this lookup, so the throw ends it before the empty answers below are used.
  AndroidClass find_class(const std::string& name) override {
    throw AndroidError("no class " + name);
  }
  AndroidObject create_object(const std::string&, const AndroidArguments&) override { return {}; }
  std::string static_string(const AndroidClass&, const std::string&) override { return {}; }
  AndroidObject static_object(const AndroidClass&, const std::string&) override { return {}; }
  void call(const AndroidObject&, const std::string&, const AndroidArguments&) override {}
  AndroidObject call_object(const AndroidObject&, const std::string&,
                            const AndroidArguments&) override {
    return {};
  }
};

TEST_F(MainMenu, AShareTheAndroidSideRefusesEndsThereAndStaysBusy) {
  RefusingOs refusing;
  menu.game.services().os_service = &refusing;
  LogCapture log;
  menu.press(script, "ShareTo");
  menu.frames(1);
  // The exception ends the share before the flag is cleared, so is_processing stays true even
  // after the frame.
  EXPECT_TRUE(script.is_processing());
  EXPECT_TRUE(log.contains("error", "no class android.content.Intent"));
}

TEST_F(MainMenu, PlayLoadsTheFirstSceneAtOnceWhenNoAdIsReady) {
  // One frame is too few for an interstitial to fill; until_ads_are_ready runs 90.
  menu.frames(1);
  menu.press(script, "Play");
  menu.frames(1);
  EXPECT_EQ(menu.active_scene(), "ToHome1");
  EXPECT_EQ(menu.interstitials_shown(), 0);
}

TEST_F(MainMenu, PlayShowsALoadedInterstitialAndLoadsTheFirstSceneBehindIt) {
  menu.until_ads_are_ready();
  menu.press(script, "Play");
  EXPECT_EQ(menu.interstitials_shown(), 1);
  menu.frames(1);
  EXPECT_EQ(menu.active_scene(), "ToHome1");
  // The ad is still up after the scene change, so the load did not wait for it to close.
  EXPECT_EQ(menu.game.ads().snapshot()["on_screen"]["kind"], "interstitial");
}

TEST_F(MainMenu, PlayWithoutABrokerStaysInTheMenu) {
  // Play needs this object; without it the hook ends with one logged error and no scene is loaded.
  menu.world().destroy(menu.object("Ads"));
  LogCapture log;
  menu.press(script, "Play");
  menu.frames(1);
  EXPECT_EQ(menu.active_scene(), "Menu");
  EXPECT_EQ(log.messages("error").size(), 1u);
}

TEST(Quitting, ExitAndQuitEachEndTheApplication) {
  for (const auto& [component, operation] :
       {std::pair{"MenuScript", "Exit"}, std::pair{"ApplicationManager", "Quit"}}) {
    SCOPED_TRACE(operation);
    MenusGame menu("quit", "Menu");
    // Both components sit on the Menu object, so the type name picks the one to press. Each pass
    // builds its own game because a press here ends the application.
    for (const auto& c : menu.object("Menu").components())
      if (c->type_name() == component) menu.press(*c, operation);
    EXPECT_TRUE(menu.game.quit_requested());
    EXPECT_EQ(menu.game.os().calls(), json::parse(R"([{"quit": true}])"));
  }
}

}  // namespace
}  // namespace velmaro::testing
