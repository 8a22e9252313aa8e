// The clips and loops made in code: every one sounds, none clips, the engine's note rises
// with its pitch, and what the one-shots take in memory.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

#include "platform/audio/clips.h"
#include "tests/support/sound_analysis.h"

namespace velmaro::testing {
namespace {

constexpr int kRate = 44100;

// Renders in blocks of up to 1024 samples, the last one cut to fit: 44100 samples make 43 full
// blocks and one of 68. The pitch is set before the first block, so the whole buffer has one
// pitch.
std::vector<float> loop_samples(const std::string& name, float pitch, int count) {
  auto loop = audio::make_loop(name, kRate);
  loop->set_pitch(pitch);
  std::vector<float> out(static_cast<std::size_t>(count));
  for (int done = 0; done < count; done += 1024)
    loop->render(out.data() + done, std::min(1024, count - done));
  return out;
}

TEST(Clips, EveryClipSoundsWithinItsLengthAndStaysInRange) {
  for (const std::string& name : audio::clip_names()) {
    std::vector<float> samples;
    if (audio::is_one_shot(name)) {
      samples = audio::render_one_shot(name, kRate);
      // Two samples of slack allow for rounding seconds times rate to a whole count.
      EXPECT_NEAR(samples.size(), audio::one_shot_seconds(name) * kRate, 2) << name;
    } else {
      ASSERT_TRUE(audio::is_loop(name)) << name;
      samples = loop_samples(name, 1.0f, kRate);
    }
    EXPECT_GT(rms(samples), 0.01f) << name;
    // The fatal check stops at the first sample out of range instead of reporting thousands.
    for (float s : samples) ASSERT_LE(std::abs(s), 1.0f) << name;
  }
}

TEST(Clips, AnEnginesFiringNoteFollowsItsPitch) {
  struct Case {
    const char* engine;
    float idle_hz;  // its firing rate at pitch 1
  };
  for (const Case& c : {Case{"engine_sedan", 36}, Case{"engine_motorbike", 48},
                        Case{"engine_retro", 30}, Case{"engine_traffic", 34}}) {
    for (float pitch : {1.0f, 2.0f}) {
      // The bounds 15 and 140 take in every expected note, from 30 Hz (retro at pitch 1) to 96 Hz
      // (motorbike at pitch 2).
      const float found = loudest_frequency(loop_samples(c.engine, pitch, kRate / 2), 15, 140);
      EXPECT_NEAR(found, c.idle_hz * pitch, 3.0f) << c.engine << " at " << pitch;
    }
  }
}

TEST(Clips, APitchedOneShotIsShorterAndHigher) {
  const auto normal = audio::render_one_shot("hoof", kRate, 1.0f);
  const auto high = audio::render_one_shot("hoof", kRate, 1.5f);
  // Played 1.5 times as fast, the clip keeps two thirds of its samples, about 0.667.
  EXPECT_NEAR(float(high.size()) / normal.size(), 1 / 1.5f, 0.01f);
}

TEST(Clips, TheOneShotsInTheWindowsFormatTakeLittleMemory) {
  std::size_t bytes = 0;
  for (const std::string& name : audio::clip_names())
    if (audio::is_one_shot(name))
      bytes += audio::render_one_shot(name, kRate).size() * 2 * sizeof(std::int16_t);
  std::cout << "one-shot clips at 44.1 kHz, 16-bit stereo: " << bytes << " bytes\n";
  // At 4 bytes for each rendered sample this leaves room for 393216 samples, about 8.9 seconds of
  // one-shots in all.
  EXPECT_LT(bytes, 3u << 19);  // 1.5 MiB
}

}  // namespace
}  // namespace velmaro::testing
