/*
 * Checks the parsing of the ads config, from the shipped file and from edited copies of it. The
 * good cases look at the parsed values and at how a listed unit inherits from the default. The bad
 * cases each make one change to the shipped document and expect an AdsConfigError whose text gives
 * the file, the key and the problem. Because they all start from the shipped file, that file has
 * to stay valid for the expected error to be the one reported.
 */
#include "platform/simulated_ads/ads_config.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmaro::simulated_ads {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

const std::filesystem::path kShippedConfig =
    std::filesystem::path(VELMARO_SOURCE_DIR) / "config" / "ads.json";

TEST(AdsConfig, TheShippedConfigHasEveryIdAndATestDeviceOf32HexDigits) {
  AdsConfig config = load_ads_config(kShippedConfig);
  for (const std::string* id :
       {&config.display.banner_unit, &config.display.interstitial_unit,
        &config.display.rewarded_video_unit, &config.display.standalone_banner_unit,
        &config.display.standalone_interstitial_unit, &config.video.game_id}) {
    EXPECT_FALSE(id->empty());
  }
  EXPECT_EQ(config.display.standalone_banner_unit, "INSERT_ANDROID_BANNER_AD_UNIT_ID_HERE");
  // MatchesRegex has to match the whole string, so this also fixes the length at exactly 32 and
  // rules out capitals.
  EXPECT_THAT(config.test_device, ::testing::MatchesRegex("[0-9a-f]{32}"));
  EXPECT_TRUE(config.video.placements.contains("rewardedVideo"));
  // The units the game uses fill; a unit the config does not know never does.
  EXPECT_EQ(config.display.units.at(config.display.banner_unit).fill.mode, FillMode::fills);
  EXPECT_EQ(config.display.default_behaviour.fill.mode, FillMode::never);
}

TEST(AdsConfig, AListedUnitTakesWhatItLeavesOutFromTheDefault) {
  json document = json::parse(std::ifstream(kShippedConfig));
  document["display"]["default_behaviour"] = {{"fill", "fails"}, {"delay_seconds", 3}};
  // This replaces the whole units object. Unit "u" sets only its ending, so it must take the
  // failing fill and the delay of 3 from the default above.
  document["display"]["units"] = {{"u", {{"ending", "skip"}}}};
  AdsConfig config = parse_ads_config(document, "doc");
  const AdBehaviour& unit = config.display.units.at("u");
  EXPECT_EQ(unit.fill.mode, FillMode::fails);
  EXPECT_EQ(unit.fill.delay_seconds, 3);
  EXPECT_EQ(unit.ending.outcome, AdOutcome::skipped);
}

// One edit to the shipped config and the text that must follow the file name in the error.
struct BadConfig {
  const char* what;
  json::json_pointer key;
  json value;  // null removes the key
  const char* message;
};

class BadAdsConfig : public testing::TestWithParam<BadConfig> {};

TEST_P(BadAdsConfig, IsOneErrorNamingTheFileTheKeyAndTheProblem) {
  const BadConfig& bad = GetParam();
  json document = json::parse(std::ifstream(kShippedConfig));
  if (bad.value.is_null()) {
    // A key is erased through the object that holds it, hence the parent pointer; at throws if
    // that parent does not exist.
    document.at(bad.key.parent_pointer()).erase(bad.key.back());
  } else {
    // Writing through a pointer creates a key that is not there yet. The misspelt key case needs
    // this: "baner_unit" is added beside the real "banner_unit".
    document[bad.key] = bad.value;
  }
  try {
    // The second argument is the name the error starts with, so the expected text does not depend
    // on where the file lies.
    parse_ads_config(document, "ads.json");
    FAIL() << "accepted a config with " << bad.what;
  } catch (const AdsConfigError& error) {
    EXPECT_THAT(error.what(), HasSubstr(std::string("ads.json: ") + bad.message));
  }
}

// The messages are matched as substrings, so a case may give only the start of one, as the unknown
// ending does by stopping after the first allowed value.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadAdsConfig,
    testing::Values(
        BadConfig{"no test device", json::json_pointer("/test_device"), nullptr,
                  "top level: missing key \"test_device\""},
        BadConfig{"an empty unit id", json::json_pointer("/display/banner_unit"), "",
                  "display.banner_unit: must not be empty"},
        BadConfig{"a number for a unit id", json::json_pointer("/display/interstitial_unit"), 7,
                  "display.interstitial_unit: expected a string, found 7"},
        BadConfig{"a misspelt key", json::json_pointer("/display/baner_unit"), "x",
                  "display: unknown key \"baner_unit\""},
        BadConfig{"an unknown fill", json::json_pointer("/display/units/velmaro-banner-main/fill"),
                  "sometimes",
                  "display.units[\"velmaro-banner-main\"].fill: expected \"fills\", \"fails\" or "
                  "\"never\", found \"sometimes\""},
        BadConfig{"a negative delay", json::json_pointer("/video/default_behaviour/delay_seconds"),
                  -1,
                  "video.default_behaviour.delay_seconds: expected a number of seconds, 0 or "
                  "more, found -1"},
        BadConfig{"an unknown ending", json::json_pointer("/video/placements/video/ending"),
                  "later", "video.placements[\"video\"].ending: expected \"wait\""},
        BadConfig{"a default placement that is not listed",
                  json::json_pointer("/video/default_placement"), "intro",
                  "video.default_placement: \"intro\" is not one of video.placements"},
        BadConfig{"a reward without an amount", json::json_pointer("/display/reward/amount"),
                  nullptr, "display.reward: missing key \"amount\""}));

TEST(AdsConfig, AFileThatCannotBeReadOrParsedIsAnErrorNamingIt) {
  EXPECT_THROW(
      {
        try {
          load_ads_config("no/such/ads.json");
        } catch (const AdsConfigError& error) {
          EXPECT_THAT(error.what(), HasSubstr("no/such/ads.json: cannot be read"));
          // Rethrown so that EXPECT_THROW still sees the exception and checks its type; catching
          // it here is only for reading the message.
          throw;
        }
      },
      AdsConfigError);

  auto broken = std::filesystem::path(testing::TempDir()) / "broken_ads.json";
  std::ofstream(broken) << "{\"test_device\": \n";
  try {
    load_ads_config(broken);
    FAIL() << "accepted broken JSON";
  } catch (const AdsConfigError& error) {
    EXPECT_THAT(error.what(), HasSubstr("broken_ads.json: malformed JSON at byte"));
    EXPECT_THAT(error.what(), HasSubstr("line 2"));
  }
}

}  // namespace
}  // namespace velmaro::simulated_ads
