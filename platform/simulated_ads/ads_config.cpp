/*
 * Reads the ads configuration into plain structs and stops at the first thing wrong with an
 * AdsConfigError naming the source, the path of the key and the problem. ConfigReader supplies the
 * checked reads, and read_display and read_video use it for the two sections. Behaviours are
 * layered: a section's default_behaviour is read first and then serves as the base of each listed
 * unit or placement, so an entry states only what differs.
 */
#include "platform/simulated_ads/ads_config.h"

#include <cmath>
#include <initializer_list>

#include <fmt/format.h>

#include "platform/files/bounded_file.h"
#include "platform/files/excerpt.h"
#include "platform/files/json_document.h"

namespace velmaro::simulated_ads {
namespace {

using nlohmann::json;

// Reads one document, naming the file and the key of whatever is wrong.
class ConfigReader {
 public:
  // Copies the name, so the reader does not depend on the caller's string staying alive.
  explicit ConfigReader(std::string_view source) : source_(source) {}

  // Gives messages such as: ads.json: display.reward: missing key "amount". An empty path stands
  // for the document itself.
  [[noreturn]] void fail(std::string_view path, std::string_view problem) const {
    throw AdsConfigError(
        fmt::format("{}: {}: {}", source_, path.empty() ? "top level" : path, problem));
  }

  // Refuses keys outside the list, so that a misspelt optional key is an error and does not
  // quietly leave its default in force.
  void expect_object(const json& node, std::string_view path,
                     std::initializer_list<std::string_view> allowed_keys) const {
    if (!node.is_object()) fail(path, fmt::format("expected an object, found {}", shown(node)));
    for (const auto& [key, value] : node.items()) {
      bool known = false;
      for (std::string_view allowed : allowed_keys) known = known || key == allowed;
      if (!known) {
        fail(path, fmt::format("unknown key {} (expected one of: {})", quoted_excerpt(key),
                               fmt::join(allowed_keys, ", ")));
      }
    }
  }

  // Returns a reference into the given object, so the document must stay alive while the result is
  // used.
  const json& member(const json& object, std::string_view path, const char* key) const {
    if (!object.contains(key)) fail(path, fmt::format("missing key \"{}\"", key));
    return object.at(key);
  }

  // For required strings: a missing key, another type and an empty string are all errors.
  std::string text(const json& object, std::string_view path, const char* key) const {
    const json& value = member(object, path, key);
    std::string where = join(path, key);
    if (!value.is_string()) fail(where, fmt::format("expected a string, found {}", shown(value)));
    std::string result = value.get<std::string>();
    if (result.empty()) fail(where, "must not be empty");
    return result;
  }

  // A missing key yields the fallback, but a key that is present must be valid: 0 passes, while
  // -1, null or "5" in quotes fails.
  double seconds(const json& object, std::string_view path, const char* key,
                 double fallback) const {
    if (!object.contains(key)) return fallback;
    const json& value = object.at(key);
    if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0) {
      fail(join(path, key),
           fmt::format("expected a number of seconds, 0 or more, found {}", shown(value)));
    }
    return value.get<double>();
  }

  // Starts from a copy of the base and replaces just the keys given. With a base that fails after
  // 2 seconds, an entry holding only "ending": "skip" still fails its loads after 2 seconds, and
  // its ads end as skipped.
  AdBehaviour behaviour(const json& node, std::string_view path, AdBehaviour base) const {
    expect_object(node, path, {"fill", "delay_seconds", "ending", "ending_after_seconds"});
    AdBehaviour result = base;
    if (node.contains("fill")) {
      const json& value = node.at("fill");
      // A value that is not a string takes the same path as an unknown word, so both get one
      // message that shows what was found.
      auto mode = value.is_string() ? fill_mode_from_name(value.get<std::string>()) : std::nullopt;
      if (!mode) {
        fail(join(path, "fill"),
             fmt::format("expected \"fills\", \"fails\" or \"never\", found {}", shown(value)));
      }
      result.fill.mode = *mode;
    }
    result.fill.delay_seconds = seconds(node, path, "delay_seconds", base.fill.delay_seconds);
    if (node.contains("ending")) {
      const json& value = node.at("ending");
      // Two optionals are nested here: the outer is empty for an unknown word, the inner for
      // "wait". The test below must look at the outer one, or "wait" would be refused.
      auto ending = value.is_string() ? ending_from_name(value.get<std::string>()) : std::nullopt;
      if (!ending) {
        fail(join(path, "ending"),
             fmt::format("expected \"wait\", \"close\", \"skip\", \"finish\" or \"fail\", found {}",
                         shown(value)));
      }
      result.ending.outcome = *ending;
    }
    result.ending.after_seconds =
        seconds(node, path, "ending_after_seconds", base.ending.after_seconds);
    return result;
  }

  // The keys are names chosen by the config's writer, so they are not checked against a list; the
  // keys inside each entry are. An empty object gives an empty table.
  AdBehaviours::Table behaviour_table(const json& node, std::string_view path,
                                      AdBehaviour base) const {
    if (!node.is_object()) fail(path, fmt::format("expected an object, found {}", shown(node)));
    AdBehaviours::Table table;
    for (const auto& [name, value] : node.items()) {
      table.emplace(name,
                    behaviour(value, fmt::format("{}[{}]", path, quoted_excerpt(name)), base));
    }
    return table;
  }

  // Builds the dotted path for messages: "display.reward" and "type" give "display.reward.type",
  // while a key at the top level stands alone.
  static std::string join(std::string_view path, std::string_view key) {
    return path.empty() ? std::string(key) : fmt::format("{}.{}", path, key);
  }

 private:
  // What a value is, with a short excerpt of it; never the whole of a large or deep value.
  static std::string shown(const json& value) {
    if (value.is_string()) return quoted_excerpt(value.get<std::string>());
    if (value.is_object()) return "an object";
    if (value.is_array()) return "a list";
    // Only numbers, booleans and null are expected to get this far, so the dump stays short.
    return value.dump();
  }

  std::string source_;
};

// A new key must be added to the allowed list here as well as read below, or every config that
// uses it is refused.
DisplayAdsConfig read_display(const ConfigReader& reader, const json& node) {
  reader.expect_object(node, "display",
                       {"banner_unit", "interstitial_unit", "rewarded_video_unit",
                        "standalone_banner_unit", "standalone_interstitial_unit",
                        "banner_refresh_seconds", "reward", "default_behaviour", "units"});
  DisplayAdsConfig display;
  display.banner_unit = reader.text(node, "display", "banner_unit");
  display.interstitial_unit = reader.text(node, "display", "interstitial_unit");
  display.rewarded_video_unit = reader.text(node, "display", "rewarded_video_unit");
  display.standalone_banner_unit = reader.text(node, "display", "standalone_banner_unit");
  display.standalone_interstitial_unit =
      reader.text(node, "display", "standalone_interstitial_unit");
  // The fallback is the value the struct already holds, so leaving the key out changes nothing.
  display.banner_refresh_seconds =
      reader.seconds(node, "display", "banner_refresh_seconds", display.banner_refresh_seconds);
  // The reward as a whole may be left out, but once present it needs both type and amount.
  if (node.contains("reward")) {
    const json& reward = node.at("reward");
    reader.expect_object(reward, "display.reward", {"type", "amount"});
    display.reward.type = reader.text(reward, "display.reward", "type");
    const json& amount = reader.member(reward, "display.reward", "amount");
    if (!amount.is_number()) reader.fail("display.reward.amount", "expected a number");
    display.reward.amount = amount.get<double>();
  }
  // Must come before the units, which take the result as their base. Its own base is a plain
  // AdBehaviour: fills without delay, and an ad that stays up until it is ended.
  if (node.contains("default_behaviour")) {
    display.default_behaviour =
        reader.behaviour(node.at("default_behaviour"), "display.default_behaviour", {});
  }
  if (node.contains("units")) {
    display.units =
        reader.behaviour_table(node.at("units"), "display.units", display.default_behaviour);
  }
  return display;
}

VideoAdsConfig read_video(const ConfigReader& reader, const json& node) {
  reader.expect_object(node, "video",
                       {"game_id", "default_placement", "default_behaviour", "placements"});
  VideoAdsConfig video;
  video.game_id = reader.text(node, "video", "game_id");
  video.default_placement = reader.text(node, "video", "default_placement");
  if (node.contains("default_behaviour")) {
    video.default_behaviour =
        reader.behaviour(node.at("default_behaviour"), "video.default_behaviour", {});
  }
  // Unlike the display units, the placements are required, because the default placement has to be
  // found among them.
  video.placements = reader.behaviour_table(reader.member(node, "video", "placements"),
                                            "video.placements", video.default_behaviour);
  // Checked only once the table is complete. Without it, a misspelt default would be caught
  // nowhere in this parse.
  if (!video.placements.contains(video.default_placement)) {
    reader.fail("video.default_placement", fmt::format("{} is not one of video.placements",
                                                       quoted_excerpt(video.default_placement)));
  }
  return video;
}

}  // namespace

// The path is empty at this level, so messages name "display" or "test_device" without a prefix.
// The three keys are all required.
AdsConfig parse_ads_config(const nlohmann::json& document, std::string_view source) {
  ConfigReader reader(source);
  reader.expect_object(document, "", {"test_device", "display", "video"});
  AdsConfig config;
  config.test_device = reader.text(document, "", "test_device");
  config.display = read_display(reader, reader.member(document, "", "display"));
  config.video = read_video(reader, reader.member(document, "", "video"));
  return config;
}

// Errors in reading the file and in its JSON are rethrown as AdsConfigError, the type the parser
// itself throws, so a caller can handle them all alike. The file's path becomes the source named
// in the parser's messages.
AdsConfig load_ads_config(const std::filesystem::path& file) {
  nlohmann::json document;
  try {
    document = read_json_file(file, kMaxConfigFileBytes, file.string());
  } catch (const FileReadError& error) {
    throw AdsConfigError(error.what());
  } catch (const JsonError& error) {
    throw AdsConfigError(error.what());
  }
  return parse_ads_config(document, file.string());
}

}  // namespace velmaro::simulated_ads
