// The whole game on its own scenes: it starts in the menu, the menu and the loading pages lead
// to the city, every door leads in and back out to its return point, the bundles, prompts and
// treadmills answer the player, the zones stream their chunks, and nothing logs an error.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "economy/money_save.h"
#include "platform/engine/log.h"
#include "platform/packages/follow_camera.h"
#include "platform/packages/horse_controller.h"
#include "platform/packages/user_control.h"
#include "save_travel/return_points.h"
#include "tests/scenes/scene_catalog.h"

namespace velmaro::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// The game from the configured first scene, with a few seconds run so that the ad networks
// have ads ready.
struct ProjectGame {
  HeadlessGame game;
  explicit ProjectGame(const std::string& name)
      : game([&] {
          GameOptions options = project_options(name);
          options.first_scene.reset();
          return options;
        }()) {
    EXPECT_TRUE(game.start());
    game.run_frames(120);
  }

  Object& object(const std::string& name) {
    Object* found = game.world().find_object(name);
    if (!found) throw std::runtime_error("no object named " + name);
    return *found;
  }
  std::string scene() { return game.world().scenes().active_name(); }

  void enter(const std::string& scene_name) {
    game.world().scenes().load(scene_name);
    game.run_frames(60);
  }
  void press(const std::string& name) {
    for (UiButton* button : object(name).find_all<UiButton>())
      game.world().run_hook(*button, "button", [&] { EXPECT_TRUE(button->press()) << name; });
  }
  // Puts the character (and the body it carries) at the object's place, on its own height.
  void move_player_to(const std::string& name) {
    Object& player = object("Player");
    const vec3 to = object(name).position();
    player.set_position({to.x, player.position().y, to.z});
  }
  // Walks into a door and runs the frames until the scene it leads to has replaced this one.
  void walk_into(const std::string& door) {
    const std::string before = scene();
    move_player_to(door);
    for (int i = 0; i < 10 && scene() == before; ++i) game.run_frame();
    game.ads().close_ad();
    game.run_frames(180);
  }
};

TEST(ProjectGame, StartsInTheMenuRunsTheCityAndLogsNoError) {
  EXPECT_EQ(read_game_config(VELMARO_SOURCE_DIR).first_scene, "ToMenu");
  LogCapture log;
  ProjectGame run("scenes-smoke");
  EXPECT_EQ(run.scene(), "ToMenu");
  run.game.world().scenes().load("City");
  run.game.run_frames(120);
  EXPECT_EQ(run.scene(), "City");
  EXPECT_THAT(log.messages("error"), IsEmpty());
}

// The quality level, and with it the window's render scale, is the device's from the menu's
// first frame on, not only once the city has started.
TEST(ProjectGame, TheMenuPicksTheDevicesQualityLevel) {
  const int project_level = read_game_config(VELMARO_SOURCE_DIR).quality_level;
  struct Case {
    int memory_mb, processors, level;
  };
  for (const Case c : {Case{4096, 8, 5}, Case{4096, 2, project_level}}) {
    SCOPED_TRACE(c.processors);
    GameOptions options = project_options("menu-quality");
    options.memory_mb = c.memory_mb;
    options.processors = c.processors;
    HeadlessGame game(options);
    ASSERT_TRUE(game.start());
    game.run_frames(1);
    EXPECT_EQ(game.world().scenes().active_name(), "ToMenu");
    EXPECT_EQ(game.device().quality_level(), c.level);
  }
}

TEST(ProjectGame, EverySceneRunsAfterTheMenuWithoutAnError) {
  for (const auto& name : scene_names()) {
    if (kStreamedChunks.count(name)) continue;
    SCOPED_TRACE(name);
    LogCapture log;
    ProjectGame run("scenes-each");
    run.game.world().scenes().load(name);
    run.game.run_frames(180);
    EXPECT_THAT(log.messages("error"), IsEmpty());
  }
}

std::vector<std::string> banners_on_screen(ProjectGame& run) {
  const nlohmann::json ads = run.game.ads().snapshot();
  std::vector<std::string> units;
  for (const auto& banner : ads["display"]["banners"])
    if (banner["on_screen"] == true) units.push_back(banner["unit"]);
  return units;
}

TEST(ProjectGame, TheMenuLeadsThroughEitherLoadingPageToTheCity) {
  const std::string kBrokerBanner = "velmaro-banner-main";
  const std::string kPageBanner = "INSERT_ANDROID_BANNER_AD_UNIT_ID_HERE";
  struct Way {
    const char* button;
    const char* page;
    const char* page_button;
  };
  for (const Way& way : {Way{"GoButton", "LoadingBars/scene1", "Load 2nd level"},
                         Way{"GoSecondButton", "LoadingBars/scene3", "Load 1st level"}}) {
    SCOPED_TRACE(way.button);
    LogCapture log;
    ProjectGame run("scenes-go");
    run.game.ads().set_unit_fill(kPageBanner, {simulated_ads::FillMode::fills, 0.1});
    run.press(way.button);
    run.game.run_frames(2);
    EXPECT_EQ(run.scene(), way.page);
    run.game.ads().close_ad();
    run.game.gui().press_next_pass(way.page_button);
    run.game.run_frames(3);
    EXPECT_EQ(run.scene(), "LoadingBars/scene2");
    run.game.run_frames(30);
    EXPECT_THAT(banners_on_screen(run), ElementsAre(kBrokerBanner, kPageBanner));
    run.game.run_frames(90);
    EXPECT_EQ(run.scene(), "City");
    // The loading page's own banner left with its page; the broker's stays.
    EXPECT_THAT(banners_on_screen(run), ElementsAre(kBrokerBanner));
    EXPECT_THAT(log.messages("error"), IsEmpty());
  }
}

TEST(ProjectGame, EveryCityDoorLeadsInAndItsExitBackToTheReturnPoint) {
  struct Door {
    const char* name;
    const char* level;
  };
  for (const Door& door : {Door{"HomeDoor", "ToHome1"}, Door{"StableDoor", "ToHorse1"},
                           Door{"GalleryDoor", "ToGallery1"}, Door{"GymDoor", "ToFitness1"}}) {
    SCOPED_TRACE(door.level);
    LogCapture log;
    ProjectGame run("scenes-doors");
    run.enter("City");
    run.walk_into(door.name);
    ASSERT_EQ(run.scene(), door.level);
    run.walk_into("ExitDoor");
    ASSERT_EQ(run.scene(), "City");
    // At the return point, come down onto the street (its top is at 20) since.
    const vec3 point = *door_return_point(std::string(door.level));
    EXPECT_LT(glm::distance(run.object("PlayerBody").position(), vec3(point.x, 20.0f, point.z)),
              1e-3f);
    // Nothing at the return point sends the player on.
    run.game.run_frames(60);
    EXPECT_EQ(run.scene(), "City");
    EXPECT_THAT(log.messages("error"), IsEmpty());
  }
}

TEST(ProjectGame, TheBodyCollectsEveryBundleAndTheCharacterOpensTheShopsAndTheHorse) {
  LogCapture log;
  ProjectGame run("scenes-city-walk");
  run.enter("City");
  for (int slot = 0; slot < 30; ++slot) {
    run.move_player_to("MoneyBundle" + std::to_string(slot));
    run.game.run_frames(10);
  }
  const MoneySave& wallet = run.object("Wallet").get<MoneySave>();
  EXPECT_EQ(wallet.pox, 30 * 1000);
  EXPECT_THAT(wallet.sum, Not(Contains(0)));

  struct Prompt {
    const char* place;
    const char* shown;
  };
  for (const Prompt& prompt :
       {Prompt{"MotoShop", "BuyMotoButton"}, Prompt{"Retro1Shop", "BuyRetro1Button"},
        Prompt{"Retro2Shop", "BuyRetro2Button"}, Prompt{"Horse", "MountButton"}}) {
    SCOPED_TRACE(prompt.place);
    run.move_player_to(prompt.place);
    run.game.run_frames(3);
    EXPECT_TRUE(run.object(prompt.shown).active());
    run.move_player_to("Fountain");
    run.game.run_frames(3);
    EXPECT_FALSE(run.object(prompt.shown).active());
  }

  // Riding: the horse seats the character, the camera and the panels switch, and back.
  run.move_player_to("Horse");
  run.game.run_frames(3);
  run.press("MountButton");
  run.game.run_frames(30);
  EXPECT_TRUE(run.object("Horse").get<HorseController>().ridden());
  EXPECT_TRUE(run.object("HorsePanel").active());
  EXPECT_FALSE(run.object("Player").get<UserControl>().enabled());
  EXPECT_FLOAT_EQ(run.object("MainCamera").get<FollowCamera>().distance, 3.5f);
  run.press("DismountButton");
  run.game.run_frames(3);
  EXPECT_FALSE(run.object("HorsePanel").active());
  EXPECT_TRUE(run.object("Player").get<UserControl>().enabled());
  EXPECT_THAT(log.messages("error"), IsEmpty());
}

TEST(ProjectGame, TheTreadmillsTakeTheCharacterAndGiveItBack) {
  LogCapture log;
  ProjectGame run("scenes-gym");
  run.enter("ToFitness1");
  struct Station {
    const char* treadmill;
    const char* start;
    const char* stop;
  };
  for (const Station& station : {Station{"RunTreadmill", "RunButton", "RunStopButton"},
                                 Station{"WalkTreadmill", "WalkButton", "WalkStopButton"}}) {
    SCOPED_TRACE(station.treadmill);
    run.move_player_to(station.treadmill);
    run.game.run_frames(3);
    run.press(station.start);
    run.game.run_frames(3);
    EXPECT_FALSE(run.object("Player").get<UserControl>().enabled());
    EXPECT_TRUE(run.object(station.stop).active());
    run.press(station.stop);
    run.game.run_frames(3);
    EXPECT_TRUE(run.object("Player").get<UserControl>().enabled());
    EXPECT_EQ(run.scene(), "ToFitness1");
  }
  EXPECT_THAT(log.messages("error"), IsEmpty());
}

TEST(ProjectGame, ABannerThatReloadsWhilePausedFindsThePauseCamera) {
  LogCapture log;
  ProjectGame run("scenes-pause");
  run.enter("City");
  run.press("PauseButton");
  run.game.run_frame();
  ASSERT_TRUE(run.object("PauseCanvas").active());
  ASSERT_FALSE(run.object("MainCamera").active());
  // The banner reloads on the run's own clock, which a pause does not stop.
  log.clear();
  run.game.run_frames(65 * 60);
  EXPECT_TRUE(log.contains("info", "HandleAdLoaded event received"));
  run.press("ContinueButton");
  run.game.run_frame();
  EXPECT_TRUE(run.object("MainCamera").active());
  EXPECT_THAT(log.messages("error"), IsEmpty());
}

TEST(ProjectGame, TheZonesStreamTheirChunksInAndOut) {
  LogCapture log;
  ProjectGame run("scenes-zones");
  run.enter("City");
  for (const char* zone : {"NorthZone", "SouthZone"}) {
    SCOPED_TRACE(zone);
    const std::string chunk = zone == std::string("NorthZone") ? "CityNorth" : "CitySouth";
    run.move_player_to(zone);
    run.game.run_frames(10);
    EXPECT_TRUE(run.game.world().scenes().is_loaded(chunk));
    run.move_player_to("Fountain");
    run.game.run_frames(10);
    EXPECT_FALSE(run.game.world().scenes().is_loaded(chunk));
    EXPECT_EQ(run.scene(), "City");
  }
  EXPECT_THAT(log.messages("error"), IsEmpty());
}

}  // namespace
}  // namespace velmaro::testing
