// The game's sound mixer above the audio output. Game code plays and holds sounds by name
// (the Sound service); once a frame `end_frame` places each voice for the listener (pan by
// which side it is on, fade by how far it is, per its group), keeps the nearest `max_voices`
// of those still in earshot, multiplies in the group and master volumes, and tells the output
// which voices start, change and stop. It remembers what it started, so the dump shows it on
// any backend, with or without a sound card.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/audio_config.h"
#include "platform/engine/math.h"
#include "platform/services/audio.h"
#include "platform/services/sound.h"

namespace velmaro::audio {

// Who hears: where, and which way is to their right.
struct Listener {
  vec3 position{0.0f};
  vec3 right{1.0f, 0.0f, 0.0f};
};

class Soundscape final : public Sound {
 public:
  struct Heard {
    std::string name;
    std::string group;
    VoiceMix mix;
    std::uint64_t frame = 0;  // the mixer's frame it started in
  };

  // The output must outlive the mixer.
  Soundscape(AudioConfig config, Audio& output);
  ~Soundscape() override;
  Soundscape(const Soundscape&) = delete;
  Soundscape& operator=(const Soundscape&) = delete;

  void play(std::string_view name, std::optional<vec3> where, float loudness, float pitch) override;
  void hold(std::string_view name, std::uint64_t key, std::optional<vec3> where, float loudness,
            float pitch) override;

  // Mixes the frame that just ran, `seconds` long; no listener hears every placed sound as
  // if it stood beside it.
  void end_frame(const std::optional<Listener>& listener, float seconds);

  const AudioConfig& config() const { return config_; }
  float group_volume(std::string_view group) const;
  void set_group_volume(std::string_view group, float volume);

  // The voices heard after the last end_frame, nearest first, and the last starts, oldest
  // first.
  std::vector<Heard> playing() const;
  const std::deque<Heard>& started() const { return started_; }
  int started_count(std::string_view name) const;
  // "groups" (their volumes), "max_voices", "playing", "started" (the last ones), "counts"
  // (how often each sound started) and "dropped" (one-shots no voice was free for).
  nlohmann::json to_json() const;

 private:
  struct Voice {
    std::string name;
    const SoundSpec* spec = nullptr;
    std::uint64_t key = 0;  // a loop's holder
    std::optional<vec3> where;
    float loudness = 1.0f;
    float pitch = 1.0f;
    float remaining = 0.0f;  // a one-shot's seconds left
    bool held = true;        // a loop held in this frame
    float release = 1.0f;    // a released loop's gain on its way to 0
    bool fresh = true;       // a one-shot not yet mixed
    std::uint32_t id = 0;    // the output's voice while it sounds; 0 when it does not
    VoiceMix mix;
    float distance = 0.0f;
    bool in_earshot = true;
  };

  const SoundSpec* spec_of(std::string_view name);
  void place(Voice& voice, const std::optional<Listener>& listener, float master) const;
  void silence(Voice& voice);

  AudioConfig config_;
  Audio& output_;
  std::vector<Voice> voices_;
  std::uint32_t next_id_ = 1;
  std::uint64_t frame_ = 0;
  std::deque<Heard> started_;
  std::map<std::string, int, std::less<>> counts_;
  int dropped_ = 0;
  std::set<std::string, std::less<>> reported_unknown_;
};

}  // namespace velmaro::audio
