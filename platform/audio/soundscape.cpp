/*
 * Chooses which of the sounds the game asks for are heard, and starts, remixes and stops them in
 * the output. play and hold only note a request as a Voice; end_frame ages the voices, lets place
 * work out each one's volume and pan, and hands out the limited voices by nearness. An `id` of 0
 * means the output is not sounding that Voice. Loops must be held again before each end_frame or
 * they fade out. Voices point into config_'s sounds, so that map must not change while voices
 * exist.
 */
#include "platform/audio/soundscape.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/clips.h"
#include "platform/engine/log.h"

namespace velmaro::audio {

Soundscape::Soundscape(AudioConfig config, Audio& output)
    : config_(std::move(config)), output_(output) {}

Soundscape::~Soundscape() {
  for (Voice& voice : voices_) silence(voice);
}

// The name goes into a set, so a missing sound is logged once rather than at each request.
const SoundSpec* Soundscape::spec_of(std::string_view name) {
  if (auto found = config_.sounds.find(name); found != config_.sounds.end()) return &found->second;
  if (reported_unknown_.emplace(name).second)
    log_error("sound \"" + std::string(name) + "\" is not in config/audio.json; it stays silent");
  return nullptr;
}

void Soundscape::play(std::string_view name, std::optional<vec3> where, float loudness,
                      float pitch) {
  const SoundSpec* spec = spec_of(name);
  if (!spec) return;
  if (spec->loop) {
    log_error("sound \"" + std::string(name) + "\" is a loop: hold it rather than play it");
    return;
  }
  Voice voice;
  voice.name = std::string(name);
  voice.spec = spec;
  voice.where = where;
  voice.loudness = std::max(loudness, 0.0f);
  voice.pitch = std::clamp(pitch, 0.25f, 4.0f);
  // The clip's length at its combined pitch: 0.9 seconds at pitches 1.5 and 2 lasts 0.3.
  voice.remaining = one_shot_seconds(spec->clip) / (spec->pitch * voice.pitch);
  voices_.push_back(std::move(voice));
}

void Soundscape::hold(std::string_view name, std::uint64_t key, std::optional<vec3> where,
                      float loudness, float pitch) {
  const SoundSpec* spec = spec_of(name);
  if (!spec) return;
  if (!spec->loop) {
    log_error("sound \"" + std::string(name) + "\" is a one-shot: play it rather than hold it");
    return;
  }
  // A loop is known by its spec and key together, so two holders with different keys get a voice
  // each.
  auto found = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) {
    return v.spec == spec && v.spec->loop && v.key == key;
  });
  const bool is_new = found == voices_.end();
  Voice& voice = is_new ? voices_.emplace_back() : *found;
  if (is_new) {
    voice.name = std::string(name);
    voice.spec = spec;
    voice.key = key;
  }
  voice.where = where;
  voice.loudness = std::max(loudness, 0.0f);
  voice.pitch = std::clamp(pitch, 0.25f, 4.0f);
  voice.held = true;
  // Brings a loop caught halfway through its fade back to full level without restarting it.
  voice.release = 1.0f;
}

float Soundscape::group_volume(std::string_view group) const {
  const auto found = config_.groups.find(group);
  return found == config_.groups.end() ? 0.0f : found->second.volume;
}

void Soundscape::set_group_volume(std::string_view group, float volume) {
  if (auto found = config_.groups.find(group); found != config_.groups.end())
    found->second.volume = std::clamp(volume, 0.0f, 1.0f);
}

void Soundscape::place(Voice& voice, const std::optional<Listener>& listener, float master) const {
  // Dereferenced unchecked: read_audio_config refuses a sound whose group does not exist.
  const SoundGroup& group = config_.groups.find(voice.spec->group)->second;
  float fade = 1.0f;
  float pan = 0.0f;
  voice.distance = 0.0f;
  if (voice.where && listener) {
    const vec3 offset = *voice.where - listener->position;
    voice.distance = glm::length(offset);
    if (group.far > 0) {
      // From near to far the fade runs from 1 to 0 along a square: with 5 and 25, distance 10
      // gives x = 0.25 and a fade of 0.5625.
      const float x =
          std::clamp((voice.distance - group.near) / (group.far - group.near), 0.0f, 1.0f);
      fade = (1.0f - x) * (1.0f - x);
    }
    if (voice.distance > 1e-3f)
      pan = group.pan * glm::dot(offset / voice.distance, listener->right);
  }
  // Rests on distance alone, so a voice whose group is turned down to 0 keeps playing silently and
  // comes back in place.
  voice.in_earshot = fade > 0.0f;
  voice.mix.volume =
      std::clamp(voice.spec->volume * voice.loudness * group.volume * fade * master * voice.release,
                 0.0f, 1.0f);
  voice.mix.pan = std::clamp(pan, -1.0f, 1.0f);
  voice.mix.pitch = voice.spec->pitch * voice.pitch;
}

void Soundscape::silence(Voice& voice) {
  if (voice.id != 0) output_.stop_voice(voice.id);
  voice.id = 0;
}

void Soundscape::end_frame(const std::optional<Listener>& listener, float seconds) {
  ++frame_;
  // Loops nobody held fade out over their release; one-shots run down their length.
  for (Voice& voice : voices_) {
    if (voice.spec->loop) {
      // The release drops from 1 to 0: with 0.5 seconds set, a 0.1-second frame takes off 0.2. A
      // release of 0 ends the loop at once.
      if (!voice.held)
        voice.release =
            voice.spec->release > 0 ? voice.release - seconds / voice.spec->release : 0.0f;
      voice.held = false;
    } else if (!voice.fresh) {
      voice.remaining -= seconds;
    }
  }
  const auto over = [](const Voice& v) {
    return v.spec->loop ? v.release <= 0.0f : !v.fresh && v.remaining <= 0.0f;
  };
  // The stop has to come before the erase, which throws away the id. One-shots get none, their
  // time having run out.
  for (Voice& voice : voices_)
    if (over(voice) && voice.spec->loop) silence(voice);
  std::erase_if(voices_, over);

  const float master = std::clamp(output_.master_volume(), 0.0f, 1.0f);
  for (Voice& voice : voices_) place(voice, listener, master);
  // The nearest first; among equals, the one that has sounded longest keeps its voice.
  std::vector<Voice*> order;
  // Pointers into voices_, so nothing may be added or erased until the loop below is done.
  for (Voice& voice : voices_) order.push_back(&voice);
  std::stable_sort(order.begin(), order.end(), [](const Voice* a, const Voice* b) {
    if (a->in_earshot != b->in_earshot) return a->in_earshot;
    if (a->distance != b->distance) return a->distance < b->distance;
    // Ids only grow, so the lower one started first; letting it win keeps equal sounds from
    // trading places frame by frame.
    return a->id != 0 && (b->id == 0 || a->id < b->id);
  });
  int heard = 0;
  for (Voice* voice : order) {
    const bool audible = voice->in_earshot && heard < config_.max_voices;
    if (audible) ++heard;
    if (!audible) {
      // A loop that loses its voice stays listed and may start again later under a new id, counted
      // once more. A one-shot is given up for good, and counts as dropped only if it never
      // sounded.
      silence(*voice);
      if (!voice->spec->loop) {
        if (voice->fresh) ++dropped_;
        voice->remaining = 0.0f;
        voice->fresh = false;
      }
      continue;
    }
    if (voice->id == 0) {
      voice->id = next_id_++;
      output_.start_voice(voice->id, voice->spec->clip, voice->spec->loop, voice->mix);
      ++counts_[voice->name];
      started_.push_back({voice->name, voice->spec->group, voice->mix, frame_});
      while (started_.size() > static_cast<std::size_t>(config_.history)) started_.pop_front();
    } else {
      output_.mix_voice(voice->id, voice->mix);
    }
    voice->fresh = false;
  }
  std::erase_if(voices_,
                [](const Voice& v) { return !v.spec->loop && v.remaining <= 0.0f && v.id == 0; });
}

std::vector<Soundscape::Heard> Soundscape::playing() const {
  std::vector<const Voice*> sounding;
  for (const Voice& voice : voices_)
    if (voice.id != 0) sounding.push_back(&voice);
  std::stable_sort(sounding.begin(), sounding.end(),
                   [](const Voice* a, const Voice* b) { return a->distance < b->distance; });
  std::vector<Heard> out;
  for (const Voice* voice : sounding)
    out.push_back({voice->name, voice->spec->group, voice->mix, frame_});
  return out;
}

int Soundscape::started_count(std::string_view name) const {
  const auto found = counts_.find(name);
  return found == counts_.end() ? 0 : found->second;
}

nlohmann::json Soundscape::to_json() const {
  const auto heard = [](const Heard& h) {
    return nlohmann::json{{"name", h.name},   {"group", h.group},     {"volume", h.mix.volume},
                          {"pan", h.mix.pan}, {"pitch", h.mix.pitch}, {"frame", h.frame}};
  };
  nlohmann::json groups = nlohmann::json::object();
  for (const auto& [name, group] : config_.groups) groups[name] = group.volume;
  auto playing_now = nlohmann::json::array();
  for (const Heard& h : playing()) {
    auto entry = heard(h);
    // playing() stamps its entries with the current frame, not the one they started in, so the
    // field would mislead here.
    entry.erase("frame");
    playing_now.push_back(std::move(entry));
  }
  auto last = nlohmann::json::array();
  for (const Heard& h : started_) last.push_back(heard(h));
  return {{"groups", groups},       {"max_voices", config_.max_voices},
          {"playing", playing_now}, {"started", last},
          {"counts", counts_},      {"dropped", dropped_}};
}

}  // namespace velmaro::audio
