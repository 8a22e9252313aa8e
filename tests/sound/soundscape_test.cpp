// The mixer: where a voice is heard from, how many at once, and what the group and master
// volumes do, against an output that records every call.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "platform/audio/soundscape.h"
#include "platform/engine/log.h"

namespace velmaro::testing {
namespace {

using audio::Listener;
using audio::Soundscape;

// Stands in for the real output and keeps the latest mix of each voice. An entry goes only when
// the mixer calls stop_voice, so a one-shot that runs out by itself stays in the map.
class RecordedOutput final : public Audio {
 public:
  float master_volume() const override { return master; }
  void set_master_volume(float volume) override { master = volume; }
  void play(const std::string&, const std::string&) override {}
  void start_voice(std::uint32_t voice, const std::string& clip, bool,
                   const VoiceMix& mix) override {
    voices[voice] = {clip, mix};
    ++starts;
  }
  void mix_voice(std::uint32_t voice, const VoiceMix& mix) override {
    // at() throws for an unknown voice, so mixing one that was never started, or was already
    // stopped, fails the test.
    voices.at(voice).second = mix;
  }
  void stop_voice(std::uint32_t voice) override { voices.erase(voice); }

  // Tests write this directly; the mixer reads it through master_volume().
  float master = 1.0f;
  int starts = 0;
  std::map<std::uint32_t, std::pair<std::string, VoiceMix>> voices;  // the sounding ones
};

// The sounds' names differ from their clips' on purpose of the checks: the mixer reports "engine",
// while the output sees "engine_sedan". Only the effects group sets distances and panning here,
// with a fade 20 units long, from 2 to 22.
audio::AudioConfig config(int max_voices = 4) {
  return audio::read_audio_config(nlohmann::json::parse(R"({
    "max_voices": )" + std::to_string(max_voices) + R"(, "history": 8,
    "groups": {"music": {"volume": 0.5}, "effects": {"volume": 1, "near": 2, "far": 22, "pan": 1},
               "ui": {"volume": 0.8}},
    "sounds": {"step": {"clip": "step_street", "group": "effects"},
               "engine": {"clip": "engine_sedan", "group": "effects", "volume": 0.5, "release": 0.5},
               "press": {"clip": "ui_press", "group": "ui"},
               "theme": {"clip": "theme", "group": "music"}}})"),
                                  "audio.json");
}

// The second vector points to the listener's right: a sound at +x is expected at pan 1.
const Listener kAtOrigin{{0, 0, 0}, {1, 0, 0}};

TEST(Soundscape, APlacedSoundIsPannedToItsSideAndFadesWithDistance) {
  struct Case {
    vec3 where;
    float volume;
    float pan;
  };
  const Case cases[] = {
      {{0, 0, 1}, 1.0f, 0.0f},    // ahead, within the near distance
      {{2, 0, 0}, 1.0f, 1.0f},    // to the right
      {{-2, 0, 0}, 1.0f, -1.0f},  // to the left
      {{0, 0, 12}, 0.25f, 0.0f},  // half way to the far distance: (1 - 0.5)^2
      {{0, 0, 30}, 0.0f, 0.0f},   // beyond it: not heard, no voice
  };
  for (const Case& c : cases) {
    // A new output and mixer for each case leave at most one voice to look at.
    RecordedOutput out;
    Soundscape mixer(config(), out);
    mixer.play("step", c.where, 1.0f, 1.0f);
    // Requests are settled here, against the listener's position, so the output is read only after
    // this call.
    mixer.end_frame(kAtOrigin, 1.0f / 60);
    if (c.volume == 0.0f) {
      EXPECT_TRUE(out.voices.empty());
      continue;
    }
    ASSERT_EQ(out.voices.size(), 1u);
    const VoiceMix mix = out.voices.begin()->second.second;
    EXPECT_NEAR(mix.volume, c.volume, 1e-4f) << c.where.z;
    EXPECT_NEAR(mix.pan, c.pan, 1e-4f) << c.where.x;
  }
}

TEST(Soundscape, AtMostTheConfiguredNumberPlayTheNearestFirst) {
  RecordedOutput out;
  Soundscape mixer(config(2), out);
  // The distance also serves as the id, which makes these four separate loops of one sound. With
  // the sound's own 0.5 their volumes are 0.5 at 1, 0.405 at 4, 0.245 at 8 and about 0.06 at 15,
  // so 1 and 4 get the two voices.
  for (float z : {8.0f, 1.0f, 15.0f, 4.0f})
    mixer.hold("engine", std::uint64_t(z), vec3(0, 0, z), 1, 1);
  mixer.end_frame(kAtOrigin, 1.0f / 60);
  ASSERT_EQ(mixer.playing().size(), 2u);
  EXPECT_GT(mixer.playing()[0].mix.volume, mixer.playing()[1].mix.volume);
  EXPECT_EQ(out.voices.size(), 2u);

  // The farthest comes nearer than the others: it takes the voice of the one now farthest.
  for (float z : {8.0f, 1.0f, 4.0f}) mixer.hold("engine", std::uint64_t(z), vec3(0, 0, z), 1, 1);
  mixer.hold("engine", 15, vec3(0, 0, 0.5f), 1, 1);
  mixer.end_frame(kAtOrigin, 1.0f / 60);
  EXPECT_EQ(out.voices.size(), 2u);
  const auto names = mixer.playing();
  EXPECT_NEAR(names[0].mix.volume, 0.5f, 1e-4f);  // at 0.5, inside the near distance
  // Loops 1 and 4 started in the first frame and loop 15 in the second. Loop 1 kept its voice
  // throughout and was not started again.
  EXPECT_EQ(mixer.started_count("engine"), 3);

  // One-shots that find no voice are dropped, not queued.
  for (int i = 0; i < 3; ++i) mixer.play("step", vec3(0, 0, 20), 1, 1);
  for (float z : {1.0f, 4.0f}) mixer.hold("engine", std::uint64_t(z), vec3(0, 0, z), 1, 1);
  mixer.end_frame(kAtOrigin, 1.0f / 60);
  // Only the three steps count as dropped. The loops that went without a voice in the earlier
  // frames do not.
  EXPECT_EQ(mixer.to_json()["dropped"], 3);
}

TEST(Soundscape, GroupAndMasterVolumesMultiplyAndAMutedMasterSilencesEveryGroup) {
  RecordedOutput out;
  Soundscape mixer(config(), out);
  // The loops keep their ids and so carry on from frame to frame, while each call adds another
  // press.
  const auto frame = [&] {
    mixer.hold("theme", 0, std::nullopt, 1, 1);
    mixer.hold("engine", 1, vec3(0, 0, 1), 1, 1);
    mixer.play("press", std::nullopt, 1, 1);
    mixer.end_frame(kAtOrigin, 1.0f / 60);
  };
  frame();
  std::map<std::string, float> volume;
  // Keyed by clip, as that is the name the output receives.
  for (const auto& [id, voice] : out.voices) volume[voice.first] = voice.second.volume;
  EXPECT_FLOAT_EQ(volume["theme"], 0.5f);
  // The effects group's 1 times the engine's own 0.5; at distance 1 nothing is lost. The theme's
  // 0.5 comes from its group instead.
  EXPECT_FLOAT_EQ(volume["engine_sedan"], 0.5f);
  EXPECT_FLOAT_EQ(volume["ui_press"], 0.8f);

  out.master = 0.0f;  // the pause screen
  frame();
  // Theme, engine and two presses: the first press has not ended after one frame. Muting takes no
  // voice away, so sounds can return when the master does.
  EXPECT_EQ(mixer.playing().size(), 4u);
  for (const auto& heard : mixer.playing()) EXPECT_EQ(heard.mix.volume, 0.0f) << heard.name;
  for (const auto& [id, voice] : out.voices) EXPECT_EQ(voice.second.volume, 0.0f) << voice.first;

  out.master = 1.0f;
  // The new value replaces the configured 0.5; multiplied together they would give 0.125.
  mixer.set_group_volume("music", 0.25f);
  frame();
  for (const auto& heard : mixer.playing())
    if (heard.name == "theme") {
      EXPECT_FLOAT_EQ(heard.mix.volume, 0.25f);
    }
}

TEST(Soundscape, ALoopLetGoFadesOverItsReleaseAndAOneShotEndsAfterItsLength) {
  RecordedOutput out;
  Soundscape mixer(config(), out);
  // Without a position there is no loss with distance, so the engine starts at its own 0.5.
  mixer.hold("engine", 1, std::nullopt, 1, 1);
  mixer.play("step", std::nullopt, 1, 1);
  mixer.end_frame(kAtOrigin, 0.05f);
  EXPECT_EQ(out.voices.size(), 2u);
  mixer.end_frame(kAtOrigin, 0.1f);  // the step (0.09 s) is over; the engine fades
  ASSERT_EQ(mixer.playing().size(), 1u);
  // After 0.1 s of a 0.5 s release a fifth of the volume is gone: 0.5 * 0.8 = 0.4.
  EXPECT_NEAR(mixer.playing()[0].mix.volume, 0.5f * 0.8f, 1e-4f);
  // Ten frames of 0.05 s make 0.5 s, more than the 0.4 s left of the release.
  for (int i = 0; i < 10; ++i) mixer.end_frame(kAtOrigin, 0.05f);
  EXPECT_TRUE(mixer.playing().empty());
  // A one-shot's voice ends by itself; the loop's is stopped.
  for (const auto& [id, voice] : out.voices) EXPECT_NE(voice.first, "engine_sedan");
}

TEST(Soundscape, TheDumpListsWhatStartedWithItsGroupVolumeAndPan) {
  RecordedOutput out;
  Soundscape mixer(config(), out);
  mixer.play("step", vec3(-2, 0, 0), 1, 1);
  mixer.end_frame(kAtOrigin, 1.0f / 60);
  const auto dump = mixer.to_json();
  ASSERT_EQ(dump["started"].size(), 1u);
  EXPECT_EQ(dump["started"][0]["name"], "step");
  EXPECT_EQ(dump["started"][0]["group"], "effects");
  // A distance of 2 is just at the near limit, so the volume is still full while the pan is hard
  // left.
  EXPECT_FLOAT_EQ(dump["started"][0]["volume"].get<float>(), 1.0f);
  EXPECT_FLOAT_EQ(dump["started"][0]["pan"].get<float>(), -1.0f);
  EXPECT_EQ(dump["counts"]["step"], 1);
  // The groups are listed with their volumes even when nothing in them has played.
  EXPECT_EQ(dump["groups"]["music"], 0.5);
}

TEST(Soundscape, AnUnknownSoundIsOneErrorAndSilence) {
  LogCapture log;
  RecordedOutput out;
  Soundscape mixer(config(), out);
  mixer.play("trumpet", std::nullopt, 1, 1);
  mixer.play("trumpet", std::nullopt, 1, 1);
  mixer.hold("step", 1, std::nullopt, 1, 1);  // a one-shot cannot be held
  mixer.end_frame(kAtOrigin, 1.0f / 60);
  EXPECT_TRUE(out.voices.empty());
  // One error for both requests of the unknown name, and one for holding a one-shot.
  EXPECT_EQ(log.messages("error").size(), 2u);
}

TEST(AudioConfig, BadEntriesNameTheFileAndTheKey) {
  struct Case {
    std::string text;
    const char* message;
  };
  // Empty groups are valid, so the case that uses this gets past them to the fault in its sound.
  const std::string groups = R"("groups": {"music": {}, "effects": {}, "ui": {}})";
  // The first two texts also lack the groups, yet the error names max_voices: it is checked first.
  // The other texts have a single fault each.
  const Case cases[] = {
      {R"({"history": 1, "groups": {}, "sounds": {}})", "audio.json: max_voices: missing"},
      {R"({"max_voices": 0, "history": 1, "groups": {}, "sounds": {}})",
       "audio.json: max_voices: expected"},
      {R"({"max_voices": 4, "history": 1, "groups": {"music": {}, "effects": {}}, "sounds": {}})",
       "audio.json: groups/ui: missing"},
      {R"({"max_voices": 4, "history": 1, "groups": {"music": {"volume": 2}, "effects": {}, "ui": {}}, "sounds": {}})",
       "audio.json: groups/music/volume: expected a number from 0"},
      {R"({"max_voices": 4, "history": 1, "groups": {"music": {}, "effects": {"near": 5, "far": 2}, "ui": {}}, "sounds": {}})",
       "audio.json: groups/effects/far: must lie beyond near"},
      {R"({"max_voices": 4, "history": 1, )" + groups +
           R"(, "sounds": {"x": {"clip": "kazoo", "group": "ui"}}})",
       "audio.json: sounds/x/clip: expected the name of a clip"},
  };
  for (const Case& c : cases) {
    try {
      audio::read_audio_config(nlohmann::json::parse(c.text), "audio.json");
      // Reached only when the bad text was accepted without an exception.
      ADD_FAILURE() << c.text;
    } catch (const audio::AudioConfigError& error) {
      // Only a part of the message is compared, so its ending may change, but the file and the key
      // must stay.
      EXPECT_THAT(error.what(), ::testing::HasSubstr(c.message));
    }
  }
}

}  // namespace
}  // namespace velmaro::testing
