// The game's events and their sounds, headless: the mixer's record tells what started, how loud
// and how high, and what plays now.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/audio/soundscape.h"
#include "platform/engine/ui.h"
#include "platform/packages/horse_controller.h"
#include "platform/packages/vehicle.h"
#include "tests/play/play_game.h"

namespace velmaro::testing {
namespace {

using Heard = audio::Soundscape::Heard;

// Holds only a reference, so the PlayGame must outlive it. The mixer is fetched anew on each call.
struct Listening {
  PlayGame& play;
  audio::Soundscape& mixer() { return play.game.soundscape(); }
  int count(const std::string& name) { return mixer().started_count(name); }
  // Gives a copy of the first match, so a test can keep an early reading and compare it with a
  // later one. A loop that is fading out still counts as playing.
  std::optional<Heard> playing(const std::string& name) {
    for (const Heard& heard : mixer().playing())
      if (heard.name == name) return heard;
    return std::nullopt;
  }
  // The last start of `name` in the mixer's record.
  std::optional<Heard> last_started(const std::string& name) {
    const auto& started = mixer().started();
    // The record runs from oldest to newest, so the search goes backwards.
    for (auto it = started.rbegin(); it != started.rend(); ++it)
      if (it->name == name) return *it;
    return std::nullopt;
  }
  // A fatal assertion returns from this helper only; the calling test carries on after it.
  void press(const std::string& button) {
    ASSERT_TRUE(play.object(button).get<UiButton>().press());
  }
};

TEST(SoundCues, TheEngineStartsOnGettingInRisesWithSpeedAndStopsOnGettingOut) {
  PlayGame play("sound-engine", "City", true);
  Listening ears{play};
  play.place("Player", {972.5f, 20.15875f, 930.0f}, 0.0f);
  ears.press("DriveSedanButton");
  play.seconds(0.5f);
  EXPECT_EQ(ears.count("engine_start"), 1);
  const auto idle = ears.playing("engine_sedan");
  ASSERT_TRUE(idle);
  // Standing still, the engine plays at its unshifted pitch. This reading is the baseline for the
  // driving checks below.
  EXPECT_NEAR(idle->mix.pitch, 1.0f, 0.02f);

  play.hold({"w"});
  std::vector<float> pitches, volumes;
  // Three readings 0.8 s apart cover the first 2.4 s of acceleration.
  for (int i = 0; i < 3; ++i) {
    play.seconds(0.8f);
    const auto driving = ears.playing("engine_sedan");
    ASSERT_TRUE(driving);
    pitches.push_back(driving->mix.pitch);
    volumes.push_back(driving->mix.volume);
  }
  EXPECT_GT(pitches[0], idle->mix.pitch + 0.1f);
  // Equal neighbours also count as sorted, so the pitch may level off but not fall. The check
  // above is what demands a real rise from idle.
  EXPECT_TRUE(std::is_sorted(pitches.begin(), pitches.end())) << ::testing::PrintToString(pitches);
  EXPECT_GT(volumes[2], idle->mix.volume);
  // Silence here shows that driving straight makes no tyre noise, so the sound heard next comes
  // from the handbrake.
  EXPECT_FALSE(ears.playing("tyres"));

  play.hold({"space"});  // the handbrake at speed
  play.seconds(0.3f);
  EXPECT_TRUE(ears.playing("tyres"));
  play.release({"w", "space"});
  play.seconds(2.0f);

  ears.press("GetOutSedanButton");
  // A second leaves time for the engine loop to fade, as it is listed as playing until the fade is
  // over.
  play.seconds(1.0f);
  EXPECT_EQ(ears.count("engine_stop"), 1);
  EXPECT_FALSE(ears.playing("engine_sedan"));
}

// The car run into the yard's block at a speed: the thump is as loud as the impact was fast.
TEST(SoundCues, AHitThumpsAsLoudAsTheImpactWasFast) {
  std::vector<float> loudness;
  // Each speed gets a new game, so every run starts from the same state and the last thump found
  // belongs to that run.
  for (float speed : {4.0f, 8.0f, 16.0f}) {
    PlayGame play("sound-thump-" + std::to_string(int(speed)));
    Listening ears{play};
    Object& car = play.object("Car");
    // Its front half a metre from the block's east face, facing west.
    car.set_pose({5.0f + 2.25f + 0.5f, 1.12f, 0.0f}, rotation_from_euler({0, 270, 0}));
    play.game.run_frame();
    car.set_velocity({-speed, 0, 0});
    // Even the slowest car needs only about 0.125 s to cross half a metre at 4 m/s, so the impact
    // falls well inside this time.
    play.seconds(0.5f);
    const auto thump = ears.last_started("thump");
    ASSERT_TRUE(thump) << speed;
    loudness.push_back(thump->mix.volume);
  }
  EXPECT_LT(loudness[0], loudness[1]);
  EXPECT_LT(loudness[1], loudness[2]);
  // Four times the speed should give about four times the volume. The tolerance accepts ratios
  // from 2.8 to 5.2, so a volume that levelled off early would fail.
  EXPECT_NEAR(loudness[2] / loudness[0], 4.0f, 1.2f);
}

struct StrideCase {
  const char* name;
  std::vector<const char*> keys;
  float steps_per_second;  // twice the figure's strides a second
};

class StepsInStride : public ::testing::TestWithParam<StrideCase> {};

TEST_P(StepsInStride, FootstepsComeAtTheStridesRateOnTheStreet) {
  const StrideCase& c = GetParam();
  PlayGame play(std::string("sound-steps-") + c.name, "City", true);
  Listening ears{play};
  play.place("Player", {959.5f, 20.0f, 975.0f}, 0.0f);
  for (const char* key : c.keys) play.game.input().hold(key);
  // The first second is left out of the count, so that getting up to speed does not lower the
  // measured rate.
  play.seconds(1.0f);
  const int before = ears.count("step_street");
  play.seconds(3.0f);
  const int steps = ears.count("step_street") - before;
  // Walking at 3.2 steps a second gives about 9.6 steps in 3 s, and the tolerance accepts 9 to 11.
  // Running at 5.2 accepts 15 to 17.
  EXPECT_NEAR(steps / 3.0f, c.steps_per_second, 0.5f) << steps;
  // Evenly: the last few starts are a step's length apart.
  std::vector<std::uint64_t> frames;
  for (const Heard& heard : ears.mixer().started())
    if (heard.name == "step_street") frames.push_back(heard.frame);
  // Three gaps need four starts. With fewer than three, the unsigned subtraction below would wrap
  // round.
  ASSERT_GE(frames.size(), 4u);
  // At 60 frames a second a walking step lasts 18.75 frames, so gaps of 18 to 20 pass; a running
  // step lasts about 11.5, so 11 to 13 pass.
  for (std::size_t i = frames.size() - 3; i < frames.size(); ++i)
    EXPECT_NEAR(float(frames[i] - frames[i - 1]), 60.0f / c.steps_per_second, 1.5f);
  // Counts cannot be negative, so a sum of zero means neither sound was started.
  EXPECT_EQ(ears.count("step_grass") + ears.count("step_floor"), 0);
}

INSTANTIATE_TEST_SUITE_P(WalkAndRun, StepsInStride,
                         ::testing::Values(StrideCase{"walk", {"w"}, 3.2f},
                                           StrideCase{"run", {"w", "shift"}, 5.2f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SoundCues, StepsSoundOfTheGroundUnderThem) {
  struct Case {
    const char* scene;
    vec3 at;
    const char* sound;
  };
  for (const Case& c : {Case{"City", {900.0f, 20.2f, 922.0f}, "step_grass"},  // the square's park
                        Case{"ToHome1", {0.0f, 0.2616f, 2.0f}, "step_floor"}}) {
    PlayGame play(std::string("sound-surface-") + c.sound, c.scene, true);
    Listening ears{play};
    play.place("Player", c.at, 0.0f);
    play.hold({"w"});
    play.seconds(1.5f);
    // Walking at 3.2 steps a second makes nearly five steps in 1.5 s, so asking for at least three
    // leaves room for the start.
    EXPECT_GT(ears.count(c.sound), 2) << c.scene;
    EXPECT_EQ(ears.count("step_street"), 0) << c.scene;
  }
}

TEST(SoundCues, AJumpLeavesTheGroundAndComesDownWithALanding) {
  PlayGame play("sound-jump", "City", true);
  Listening ears{play};
  play.place("Player", {959.5f, 20.0f, 975.0f}, 0.0f);
  // The key is down for one frame only, so the player jumps once.
  play.game.input().press_next_frame("space");
  play.seconds(0.2f);
  EXPECT_EQ(ears.count("jump"), 1);
  // The player must still be in the air after 0.2 s. This also shows that being placed in the
  // scene does not count as a landing.
  EXPECT_EQ(ears.count("land"), 0);
  play.seconds(1.5f);
  EXPECT_EQ(ears.count("land"), 1);
}

// Gives only the keys. The gait they lead to is read from the horse during the test.
struct GaitCase {
  const char* name;
  std::vector<const char*> keys;
};

// Footfalls a second at a gait: its beats in a stride times its strides a second.
float beats_per_second(HorseGait gait) {
  // Indexed by the enum's value, so the order must match HorseGait and the names must match the
  // keys in audio.json.
  const char* names[] = {"stand", "walk", "trot", "canter", "gallop"};
  // The expected rate comes from the game's own configuration, so retuning the strides needs no
  // change here. For example, four beats at 1.5 strides a second would give 6 hoofbeats a second.
  const auto config = nlohmann::json::parse(
      std::ifstream(std::filesystem::path(VELMARO_SOURCE_DIR) / "config/audio.json"));
  const auto& beats = config["cues"]["strides"]["horse"][names[int(gait)]];
  return beats["beats"].size() * beats["strides_per_second"].get<float>();
}

class HoovesInGait : public ::testing::TestWithParam<GaitCase> {};

TEST_P(HoovesInGait, TheRiddenHorseSnortsAndItsHoovesBeatAtTheGaitsRhythm) {
  const GaitCase& c = GetParam();
  PlayGame play(std::string("sound-hooves-") + c.name, "City", true);
  Listening ears{play};
  play.place("Horse", {959.5f, 20.0f, 975.0f}, 0.0f);
  auto& horse = play.object("Horse").get<HorseController>();
  ASSERT_TRUE(play.game.world().call_operation(horse, "mount"));
  play.seconds(0.1f);
  EXPECT_EQ(ears.count("snort"), 1);
  for (const char* key : c.keys) play.game.input().hold(key);
  // Five seconds let the horse settle into a gait before it is read and the counting starts.
  play.seconds(5.0f);
  const HorseGait gait = horse.gait();
  // The horse must be moving, or a rate near zero could pass for a rhythm.
  ASSERT_NE(gait, HorseGait::stand);
  const int before = ears.count("hoof");
  play.seconds(3.0f);
  // A change of gait during the count would mix two rhythms, and the rate would match neither.
  ASSERT_EQ(horse.gait(), gait);
  EXPECT_NEAR((ears.count("hoof") - before) / 3.0f, beats_per_second(gait), 0.5f) << int(gait);
}

INSTANTIATE_TEST_SUITE_P(Gaits, HoovesInGait,
                         ::testing::Values(
                             GaitCase{
                                 "forward",
                                 {"w"},
                             },
                             GaitCase{"running", {"w", "shift"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SoundCues, EachTripThroughADoorOpensOne) {
  PlayGame play("sound-door", "City", true);
  Listening ears{play};
  // Only the difference is checked, so a door heard while the game starts does not matter.
  const int before = ears.count("door");
  // Placing the player in the doorway is enough to set off the change of scene.
  play.place("Player", {1038.65f, 20.15875f, 898.19f}, 0.0f);  // into the home's door
  play.seconds(1.0f);
  ASSERT_EQ(play.game.world().scenes().active_name(), "ToHome1");
  EXPECT_EQ(ears.count("door") - before, 1);
}

TEST(SoundCues, TheMenusThemeLoopsUntilPlayAndThenFadesOut) {
  PlayGame play("sound-theme", "ToMenu", true);
  Listening ears{play};
  play.seconds(3.0f);
  const auto theme = ears.playing("theme");
  ASSERT_TRUE(theme);
  EXPECT_EQ(theme->group, "music");
  // One start after three seconds: the theme is held as a loop, not started again and again.
  EXPECT_EQ(ears.count("theme"), 1);
  ears.press("PlayButton");
  play.seconds(0.5f);
  EXPECT_EQ(ears.count("ui_press"), 1);
  // Half a second after the press the theme must still be there but quieter, which tells a fade
  // from a sudden stop. Two seconds after the press it must be gone.
  const auto fading = ears.playing("theme");
  ASSERT_TRUE(fading);
  EXPECT_LT(fading->mix.volume, theme->mix.volume);
  play.seconds(1.5f);
  EXPECT_FALSE(ears.playing("theme"));
}

TEST(SoundCues, AnAdPageOpensAndClosesWithTheUisSounds) {
  PlayGame play("sound-ad", "ToMenu", true);
  Listening ears{play};
  // Each call runs a script in the same game, so the counts add up from one script to the next.
  const auto run = [&](const std::string& lines) {
    ASSERT_EQ(play.game.run_script(write_script(play.game.options().data_dir, lines)), 0);
  };
  run("seconds 3\npress PlayButton\nframes 2");
  EXPECT_EQ(ears.count("ad_open"), 1);
  EXPECT_EQ(ears.count("ad_close"), 0);
  run("ad close\nframes 2");
  EXPECT_EQ(ears.count("ad_close"), 1);
  EXPECT_EQ(ears.last_started("ad_close")->group, "ui");
}

TEST(SoundCues, ATreadmillsBeltRunsWhileItRuns) {
  PlayGame play("sound-treadmill", "ToFitness1", true);
  Listening ears{play};
  Object& treadmill = play.object("RunTreadmill");
  // The operation goes to the object's first component, so the order of the treadmill's components
  // matters here.
  ASSERT_TRUE(play.game.world().call_operation(*treadmill.components().front(), "run"));
  play.seconds(0.5f);
  const auto belt = ears.playing("belt");
  ASSERT_TRUE(belt);
  EXPECT_FLOAT_EQ(belt->mix.pitch, 1.4f);
  ASSERT_TRUE(play.game.world().call_operation(*treadmill.components().front(), "stop"));
  play.seconds(1.0f);
  EXPECT_FALSE(ears.playing("belt"));
}

TEST(SoundCues, TheFountainIsLouderNearAndTheCityHums) {
  PlayGame play("sound-fountain", "City", true);
  Listening ears{play};
  play.place("Player", {959.5f, 20.0f, 975.0f}, 0.0f);
  play.seconds(1.0f);
  const auto far = ears.playing("fountain");
  play.place("Player", {980.0f, 20.2f, 985.0f}, 90.0f);
  play.seconds(1.0f);
  const auto near = ears.playing("fountain");
  // Both readings are needed: the first spot must be near enough for the fountain to have a voice,
  // or there is nothing to compare.
  ASSERT_TRUE(far) << ears.mixer().to_json().dump();
  ASSERT_TRUE(near) << ears.mixer().to_json().dump();
  EXPECT_GT(near->mix.volume, far->mix.volume);
  EXPECT_TRUE(ears.playing("hum"));
}

TEST(SoundCues, ThePauseScreenMutesEveryGroupAndResumingBringsThemBack) {
  PlayGame play("sound-pause", "City", true);
  Listening ears{play};
  play.place("Player", {972.5f, 20.15875f, 930.0f}, 0.0f);
  ears.press("DriveSedanButton");
  play.seconds(0.5f);
  play.game.input().press_next_frame("escape");
  play.seconds(0.2f);
  // Without this check the loop below would pass on an empty list. Muted sounds keep their place
  // in the list, at volume zero.
  ASSERT_FALSE(ears.mixer().playing().empty());
  for (const Heard& heard : ears.mixer().playing()) EXPECT_EQ(heard.mix.volume, 0.0f) << heard.name;
  play.game.input().press_next_frame("escape");
  play.seconds(0.2f);
  const auto engine = ears.playing("engine_sedan");
  ASSERT_TRUE(engine);
  EXPECT_GT(engine->mix.volume, 0.1f);
}

}  // namespace
}  // namespace velmaro::testing
