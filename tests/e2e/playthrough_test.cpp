/*
 * Plays scripted runs through the whole game and checks the JSON dump taken at the end: money,
 * doors between scenes, driving, the menu and rewarded ads. A test joins the shared route steps
 * with lines of its own and hands them to play(), which starts a new game each time. Games within
 * one test share a data directory, so a second play() continues from the stored progress unless
 * forget_progress() comes between.
 */
#include <gmock/gmock.h>

#include "tests/e2e/playthrough.h"

namespace velmaro::testing {
namespace {

using nlohmann::json;

// The second move lands one unit from the first, so a bundle that was still there could pay again
// and make the balance 2000.
TEST_F(Playthrough, ABundleTouchedPaysOnceAndIsGoneForGood) {
  const json dump = play(kIntoTheCity + R"(
move Player 956 20.5 830
seconds 0.5
move Player 956 20.5 829
seconds 0.5
)");
  EXPECT_EQ(dump["wallet"]["balance"], 1000);
  EXPECT_EQ(dump["wallet"]["collected"], json::array({0}));
  // Bundle 0 is stored under the bare key, without its number; the next bundle's key is "aaa1".
  // "Int" holds the stored balance.
  EXPECT_EQ(dump["prefs"]["ints"]["aaa"], 1);
  EXPECT_EQ(dump["prefs"]["ints"]["Int"], 1000);
  EXPECT_EQ(object(dump, "MoneyBundle0"), nullptr);
  // The comma comes from the en_US culture that options() sets.
  EXPECT_EQ(object(dump, "BalanceText")->at("text"), "1,000");
  EXPECT_THAT(dump["audio"]["plays"].dump(), ::testing::HasSubstr("\"source\":\"Wallet\""));
}

// Put at a point a little above the street (its top is at 20), the character has come down
// onto it since.
void expect_standing_on_the_street(const json& position, double x, double z) {
  EXPECT_NEAR(position[0].get<double>(), x, 1e-3);
  // Scripts and the return point put the character at 20.15875 or higher, so 20 within 0.001 means
  // that it has landed.
  EXPECT_NEAR(position[1].get<double>(), 20.0, 1e-3);
  EXPECT_NEAR(position[2].get<double>(), z, 1e-3);
}

TEST_F(Playthrough, TheTripHomeAndBackPlacesTheBodyAtTheReturnPointTurnedHalfATurn) {
  const json dump = play(kIntoTheCity + kIntoTheHome + kOutOfTheHome);
  EXPECT_EQ(dump["active_scene"], "City");
  // The return point's z, 894.19, is 4 less than the 898.19 at which kIntoTheHome meets the door.
  EXPECT_EQ(dump["slot"], json::parse(R"({"level": "ToHome1", "pos": [1038.65, 20.15875, 894.19],
                                          "rot": 0.0, "saved": true})"));
  // object() returns a pointer into the dump, or null when no object has the name, so the dump
  // must outlive this reference.
  const json& body = *object(dump, "PlayerBody");
  expect_standing_on_the_street(body["position"], 1038.65, 894.19);
  // The slot holds a rotation of 0 and the body ends at 180: the half turn is added on placing,
  // not stored.
  EXPECT_NEAR(body["rotation"][1].get<double>(), 180.0, 1e-3);
  EXPECT_NEAR(object(dump, "MainCamera")->at("rotation")[1].get<double>(), 180.0, 1e-3);
}

// Beside the parked sedan (at x 975, facing +z), in the car, two seconds with w held, then
// half a second rolling on.
std::string drive_the_sedan() {
  return kIntoTheCity + R"(
move Player 972.5 20.15875 930
seconds 0.5
press DriveSedanButton
frames 2
hold w
seconds 2
release w
seconds 0.5
)";
}

TEST_F(Playthrough, TheSedanDrivesOffWithTheCharacterAndParksWhenItGetsOut) {
  const json driving = play(drive_the_sedan());
  const json& sedan = *object(driving, "Sedan");
  // Status is 3 while the character drives and 1 after it has got out, as the second run checks.
  EXPECT_EQ(sedan["components"]["Vehicle"]["status"], 3);
  EXPECT_GT(sedan["position"][2].get<double>(), 934.0);
  // No steering key is held, so the car must keep close to its starting x of 975.
  EXPECT_NEAR(sedan["position"][0].get<double>(), 975.0, 0.5);
  const json& player = *object(driving, "Player");
  EXPECT_EQ(player["components"]["UserControl"]["enabled"], false);
  // Carried in the driver's seat, wherever the car's springs and speed put the seat.
  EXPECT_EQ(player["position"], object(driving, "SedanSeat")->at("position"));
  EXPECT_EQ(object(driving, "GetOutSedanButton")->at("active"), true);
  EXPECT_EQ(object(driving, "DriveSedanButton")->at("active"), false);

  // Set down beside the driver's door, the character watches the car brake to a stop.
  const json parked = play(drive_the_sedan() + "press GetOutSedanButton\nseconds 3\n");
  const json& still = *object(parked, "Sedan");
  EXPECT_EQ(still["components"]["Vehicle"]["status"], 1);
  EXPECT_NEAR(still["components"]["Vehicle"]["speed_kmh"].get<double>(), 0.0, 0.2);
  const json& walker = *object(parked, "Player");
  EXPECT_EQ(walker["components"]["UserControl"]["enabled"], true);
  EXPECT_NEAR(walker["position"][0].get<double>(), still["position"][0].get<double>() - 1.9, 0.1);
  // The character stays where it got out while the car rolls on, so the gap in z is the braking
  // distance: above 0.5 the car did not stop dead, below 4 it did brake.
  const double rolled = still["position"][2].get<double>() - walker["position"][2].get<double>();
  EXPECT_GT(rolled, 0.5);
  EXPECT_LT(rolled, 4.0);
  EXPECT_EQ(object(parked, "DriveSedanButton")->at("active"), true);
  EXPECT_EQ(object(parked, "GetOutSedanButton")->at("active"), false);
}

TEST_F(Playthrough, DrivingShowsTheDashboardNotTheHorseAndTheCameraSwingsBehindAndTiltsAfterATurn) {
  // After d is released, w stays held for two more seconds, which keeps the car above the speed
  // checked below and gives the camera time to settle behind it.
  const json turned =
      play(drive_the_sedan() + "hold w\nhold d\nseconds 1.5\nrelease d\nseconds 2\n");
  const json& sedan = *object(turned, "Sedan");
  const double heading = sedan["rotation"][1].get<double>();
  EXPECT_GT(heading, 30.0);  // turned right
  EXPECT_LT(heading, 180.0);
  const json& camera = object(turned, "MainCamera")->at("components")["FollowCamera"];
  // The angles are compared as plain numbers; a heading between 30 and 180 keeps clear of the jump
  // between 0 and 360.
  EXPECT_NEAR(camera["orbit_yaw"].get<double>(), heading, 5.0);
  // config/vehicles.json's camera: further back than on foot, tilted to look down on the car.
  EXPECT_EQ(camera["distance"], 7.5);
  EXPECT_NEAR(camera["orbit_pitch"].get<double>(), 14.0, 0.5);
  for (const char* hidden : {"HorsePanel", "JumpButton"})
    EXPECT_EQ(object(turned, hidden)->at("active"), false) << hidden;
  EXPECT_EQ(object(turned, "VehiclePanel")->at("active"), true);
  const double kmh = sedan["components"]["Vehicle"]["speed_kmh"].get<double>();
  EXPECT_GT(kmh, 20.0);
  // Rebuilt from the speed in the same dump, rounded to the nearest whole number: 42.6 would read
  // "43 km/h".
  EXPECT_EQ(object(turned, "Speedometer")->at("text"),
            std::to_string(static_cast<long>(std::lround(kmh))) + " km/h");

  const json walking = play(drive_the_sedan() + "press GetOutSedanButton\nseconds 0.5\n");
  EXPECT_EQ(object(walking, "VehiclePanel")->at("active"), false);
  EXPECT_EQ(object(walking, "JumpButton")->at("active"), true);
}

TEST_F(Playthrough, ARestartKeepsTheProgress) {
  // The five stops at x 956 collect bundles 0 to 4, which is just enough for the purchase. The
  // dump is dropped, since what counts is what the data directory holds once this game is gone.
  play(kIntoTheCity + R"(
move Player 956 20.5 830
seconds 0.5
move Player 956 20.5 850
seconds 0.5
move Player 956 20.5 870
seconds 0.5
move Player 956 20.5 895
seconds 0.5
move Player 956 20.5 920
seconds 0.5
move Player 1000 20.15875 1000
seconds 0.5
press BuyMotoButton
seconds 1
)");
  // Goes back to bundle 0's place: had the bundle returned, the balance would be 1000 instead of
  // 0.
  const json again = play(kIntoTheCity + "move Player 956 20.5 830\nseconds 0.5\n");
  EXPECT_EQ(again["wallet"]["balance"], 0);  // 5 × 1000, less the motorbike's 5000
  EXPECT_EQ(again["wallet"]["ind1"], 1);
  EXPECT_EQ(again["wallet"]["collected"], json::array({0, 1, 2, 3, 4}));
  for (const char* gone : {"MoneyBundle0", "MoneyBundle4", "MotoShop"})
    EXPECT_EQ(object(again, gone), nullptr) << gone;
  // A bundle not yet touched must still be there, so the removal follows the collected list and
  // does not clear them all.
  EXPECT_NE(object(again, "MoneyBundle5"), nullptr);
}

TEST_F(Playthrough, NewGameClearsTheReturnPointSoTheCityNoLongerPlacesTheBody) {
  const json dump = play(kIntoTheCity + kIntoTheHome + R"(
key escape
frames 2
press NewGameButton
seconds 1
ad close
seconds 1
)" + kOutOfTheHome);
  EXPECT_EQ(dump["active_scene"], "City");
  EXPECT_EQ(dump["slot"]["saved"], false);
  EXPECT_EQ(dump["time_scale"], 1.0);
  // Without a saved slot the body stands at 960, 960 and not at the return point, 1038.65, 894.19,
  // that the visit home had set.
  expect_standing_on_the_street(object(dump, "PlayerBody")->at("position"), 960.0, 960.0);
}

TEST_F(Playthrough, TheLongLivedObjectsSurviveAReturnToTheMenuAndTheSecondSetGoes) {
  const json dump = play(kIntoTheCity + R"(
key escape
frames 2
press MenuButton
seconds 1
ad close
seconds 1
)");
  EXPECT_EQ(dump["active_scene"], "ToMenu");
  for (const char* kept : {"AdBroker", "AspectRatio", "Panel_16_9", "SaveSlot"}) {
    int count = 0;
    for (const auto& o : dump["objects"]) count += o["name"] == kept;
    // The menu is loaded for a second time here. A count of 2 would mean that a second set stayed,
    // and the scene name "kept" shows that the survivor is the long-lived one.
    EXPECT_EQ(count, 1) << kept;
    EXPECT_EQ(object(dump, kept)->at("scene"), "kept") << kept;
  }
  EXPECT_EQ(log_.messages("error"), std::vector<std::string>{});
}

TEST_F(Playthrough, ARewardStillDueWhenADoorChangesTheSceneReachesTheBalance) {
  // There is no wait after the ad closes, so the character is sent to the door while the credit,
  // due 0.6 s later, is still outstanding.
  const json dump = play(kIntoTheCity + "press RewardButton\nframes 2\nad close\n" + kIntoTheHome);
  EXPECT_EQ(dump["active_scene"], "ToHome1");
  EXPECT_EQ(dump["wallet"]["balance"], 1000);
  EXPECT_EQ(dump["prefs"]["ints"]["Int"], 1000);
  EXPECT_EQ(object(dump, "BalanceText")->at("text"), "1,000");
}

// The rewarded ad's waterfall: the rewarded video when it is loaded, else the rewarded video
// placement, else the interstitial, else the refusal panel for a second.
TEST_F(Playthrough, ARewardedAdGrantsThroughEachBranchOfTheWaterfall) {
  struct Branch {
    const char* setup;
    const char* end;
    const char* shown;
    int balance;
    bool refused;
  };
  // Each row turns off one more source than the row before, so the request falls through to the
  // next branch. The last row waits just half a second, because the refusal panel is up for one
  // second.
  const Branch branches[] = {
      {"", "ad finish\nseconds 1\n", "rewarded_video", 1000, false},
      {"ad-fill velmaro-rewarded-main never\n", "ad finish\nseconds 1\n", "video_placement", 1000,
       false},
      {"ad-fill velmaro-rewarded-main never\nvideo-fill rewardedVideo never\n",
       "ad close\nseconds 1\n", "interstitial", 1000, false},
      {"ad-fill velmaro-rewarded-main never\nvideo-fill rewardedVideo never\n"
       "ad-fill velmaro-interstitial-main never\n",
       "seconds 0.5\n", nullptr, 0, true},
  };
  for (const auto& branch : branches) {
    SCOPED_TRACE(branch.setup);
    // Without this the second row would start from the first row's 1000 and end at 2000.
    forget_progress();
    const json dump = play(std::string(branch.setup) + kIntoTheCity +
                           "press RewardButton\nframes 2\n" + branch.end);
    EXPECT_EQ(object(dump, "RewardPanel")->at("active"), branch.refused);
    EXPECT_EQ(dump["wallet"]["balance"], branch.balance);
    const json& shows = dump["ads"]["shows"];
    // The refused row names no ad, and a null pointer must not reach HasSubstr, which makes a
    // string of it.
    if (branch.shown) {
      EXPECT_THAT(shows.dump(), ::testing::HasSubstr(branch.shown));
    }
  }
}

}  // namespace
}  // namespace velmaro::testing
