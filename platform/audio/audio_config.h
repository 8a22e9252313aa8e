// config/audio.json: the mixer's groups (music, effects, ui) with their volumes and how sounds
// in the world fade and pan, the most voices heard at once, and each sound by name: its clip,
// group, volume, pitch and, for a loop, how long it takes to fade out once let go. What the
// game's events do with the sounds lives in the same file, under "cues", read by the game.
#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace velmaro::audio {

class AudioConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SoundGroup {
  float volume = 1.0f;  // 0..1
  float near = 0.0f;    // world units: nearer than this a sound is heard at full volume ...
  float far = 0.0f;     // ... and from here on not at all; 0 leaves the group unfaded
  float pan = 0.0f;     // 0..1: how far to the side a sound beside the listener is panned
};

struct SoundSpec {
  std::string clip;  // a clip of clips.h
  std::string group;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;     // the clip's kind
  float release = 0.1f;  // seconds a loop takes to fade out once nothing holds it
};

struct AudioConfig {
  int max_voices = 16;
  int history = 64;  // how many of the last started sounds the dump lists
  std::map<std::string, SoundGroup, std::less<>> groups;
  std::map<std::string, SoundSpec, std::less<>> sounds;
  nlohmann::json cues = nlohmann::json::object();
};

inline constexpr const char* kAudioGroups[] = {"music", "effects", "ui"};

// Throws AudioConfigError naming `shown` and the key that is wrong.
AudioConfig read_audio_config(const nlohmann::json& root, const std::string& shown);
AudioConfig load_audio_config(const std::filesystem::path& file, const std::string& shown);

}  // namespace velmaro::audio
