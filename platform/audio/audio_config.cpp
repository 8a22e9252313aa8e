/*
 * Turns the parsed sound settings into an AudioConfig, stopping at the first bad value with an
 * AudioConfigError that gives the file, the path and the key. Each JSON object is wrapped in a
 * Reader, which fetches and checks values and makes Readers for nested objects. Groups are read
 * before sounds, because a sound's group is looked up among those already stored. The mixer leans
 * on these checks: it looks groups up and divides by their ranges without testing them again.
 */
#include "platform/audio/audio_config.h"

#include "platform/audio/clips.h"
#include "platform/files/json_document.h"

namespace velmaro::audio {
namespace {

// Holds references into the caller's JSON and file name, so a Reader must not outlive either.
struct Reader {
  const nlohmann::json& node;
  const std::string& file;
  std::string where;  // the path to `node`, ending in '/' unless it is the top

  [[noreturn]] void fail(std::string_view key, const std::string& what) const {
    throw AudioConfigError(file + ": " + where + std::string(key) + ": " + what);
  }
  bool has(const char* key) const { return node.contains(key); }
  const nlohmann::json& at(const char* key) const {
    if (!node.contains(key)) fail(key, "missing");
    return node.at(key);
  }
  // Only a missing key gives `fallback`; a value that is present but no number or out of range
  // throws, and both bounds are allowed.
  float number(const char* key, float low, float high, float fallback) const {
    if (!has(key)) return fallback;
    const auto value = json_float(node.at(key));
    if (!value || *value < low || *value > high)
      fail(key, "expected a number from " + std::to_string(low) + " to " + std::to_string(high));
    return *value;
  }
  int integer(const char* key, int low, int high) const {
    const auto value = json_integer<int>(at(key), low, high);
    if (!value)
      fail(key,
           "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    return *value;
  }
  Reader object(const char* key) const {
    const auto& value = at(key);
    if (!value.is_object()) fail(key, "expected an object");
    return {value, file, where + key + "/"};
  }
};

}  // namespace

AudioConfig read_audio_config(const nlohmann::json& root, const std::string& shown) {
  if (!root.is_object()) throw AudioConfigError(shown + ": expected an object");
  const Reader top{root, shown, ""};
  AudioConfig config;
  config.max_voices = top.integer("max_voices", 1, 64);
  config.history = top.integer("history", 0, 4096);
  const Reader groups = top.object("groups");
  for (const char* name : kAudioGroups) {
    const Reader group = groups.object(name);
    SoundGroup made;
    made.volume = group.number("volume", 0, 1, 1);
    made.near = group.number("near", 0, 100000, 0);
    made.far = group.number("far", 0, 100000, 0);
    made.pan = group.number("pan", 0, 1, 0);
    // A `far` of 0 turns fading off, so `near` is free then. Otherwise far must be greater, as
    // Soundscape::place divides by far - near: 5 and 5 is refused.
    if (made.far > 0 && made.far <= made.near) group.fail("far", "must lie beyond near");
    config.groups.emplace(name, made);
  }
  for (const auto& [name, value] : groups.node.items())
    if (!config.groups.contains(name)) groups.fail(name, "is no group (music, effects or ui)");

  const Reader sounds = top.object("sounds");
  for (const auto& [name, value] : sounds.node.items()) {
    if (!value.is_object()) sounds.fail(name, "expected an object");
    const Reader sound{value, shown, "sounds/" + name + "/"};
    SoundSpec made;
    const auto& clip = sound.at("clip");
    if (!clip.is_string() ||
        !(is_one_shot(clip.get<std::string>()) || is_loop(clip.get<std::string>())))
      sound.fail("clip", "expected the name of a clip the game makes");
    made.clip = clip.get<std::string>();
    // The clip decides this, not the file, so a sound cannot claim to loop when its clip does not.
    made.loop = is_loop(made.clip);
    const auto& group = sound.at("group");
    if (!group.is_string() || !config.groups.contains(group.get<std::string>()))
      sound.fail("group", "expected music, effects or ui");
    made.group = group.get<std::string>();
    made.volume = sound.number("volume", 0, 1, 1);
    made.pitch = sound.number("pitch", 0.25f, 4, 1);
    made.release = sound.number("release", 0, 30, 0.1f);
    config.sounds.emplace(name, made);
  }
  if (root.contains("cues")) config.cues = top.object("cues").node;
  return config;
}

AudioConfig load_audio_config(const std::filesystem::path& file, const std::string& shown) {
  try {
    return read_audio_config(read_json_file(file, 1 << 20, shown), shown);
  } catch (const AudioConfigError&) {
    // Passed on as it is; other standard exceptions become an AudioConfigError below, so callers
    // need catch just one type.
    throw;
  } catch (const std::exception& error) {
    throw AudioConfigError(error.what());
  }
}

}  // namespace velmaro::audio
